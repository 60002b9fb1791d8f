/*
 * Owns the plug-in's parameters and its editor graphics. Opening makes graphics through the
 * factory at the last size, opens a window when given a parent, then runs the layout. Closing
 * stores the size for the next opening. Values flow from parameters to the controls bound to them,
 * and from the editor back into the parameters.
 */
#include "framework/IEditorDelegate.h"

IEditorDelegate::IEditorDelegate(int nParams) {
  // A negative count is treated as zero.
  params.reserve(static_cast<size_t>(nParams > 0 ? nParams : 0));
  for (int i = 0; i < nParams; ++i) params.push_back(std::make_unique<IParam>());
}

IEditorDelegate::~IEditorDelegate() = default;

IParam* IEditorDelegate::GetParam(int idx) const {
  if (idx < 0 || idx >= NParams()) return nullptr;
  return params[static_cast<size_t>(idx)].get();
}

bool IEditorDelegate::OpenEditor(void* parentWindow) {
  if (!HasUI() || !makeGraphics) return false;
  // Reopening closes the current editor first, so its size is saved and reused.
  if (graphics) CloseEditor();
  graphics = MakeEditorGraphics();
  if (!graphics) return false;
  // A null parent gives an editor with no window. If the window fails to open, the graphics are
  // discarded and the editor stays closed.
  if (parentWindow != nullptr && !graphics->OpenWindow(parentWindow)) {
    graphics.reset();
    return false;
  }
  // The window opens before the layout runs, so the layout sees an open editor.
  windowOpen = true;
  if (layout) layout(graphics.get());
  OnEditorOpened();
  return true;
}

std::unique_ptr<IGraphics> IEditorDelegate::MakeEditorGraphics() {
  std::unique_ptr<IGraphics> made(makeGraphics ? makeGraphics() : nullptr);
  if (!made) return made;
  if (sizeLimits)
    made->SetSizeLimits(sizeLimits->minW, sizeLimits->maxW, sizeLimits->minH, sizeLimits->maxH);
  // Only a positive size stored by an earlier close is restored.
  if (lastWidth > 0 && lastHeight > 0) made->Resize(lastWidth, lastHeight, lastScale);
  return made;
}

IGraphics* IEditorDelegate::OpenOrProbeGraphics(std::unique_ptr<IGraphics>& probe) {
  if (!HasUI()) return nullptr;
  if (graphics) return graphics.get();
  // A closed editor: the size a new one takes, without window or layout.
  probe = MakeEditorGraphics();
  return probe.get();
}

bool IEditorDelegate::GetEditorPixelSize(int& pixelWidth, int& pixelHeight) {
  std::unique_ptr<IGraphics> probe;
  IGraphics* ui = OpenOrProbeGraphics(probe);
  if (ui == nullptr) return false;
  pixelWidth = ui->PixelWidth();
  pixelHeight = ui->PixelHeight();
  return true;
}

bool IEditorDelegate::ConstrainEditorPixelSize(int& pixelWidth, int& pixelHeight) {
  std::unique_ptr<IGraphics> probe;
  IGraphics* ui = OpenOrProbeGraphics(probe);
  if (ui == nullptr) return false;
  ui->ConstrainPixelSize(pixelWidth, pixelHeight);
  return true;
}

void IEditorDelegate::CloseEditor() {
  if (!graphics) return;
  OnEditorClosed();
  // The size is stored before the window closes, so the next MakeEditorGraphics opens at it.
  SetLastEditorSize(graphics->Width(), graphics->Height(), graphics->GetDrawScale());
  windowOpen = false;
  graphics->CloseWindow();
  graphics.reset();
}

void IEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) {
  IGraphics* ui = graphics.get();
  IParam* param = GetParam(paramIdx);
  if (!ui || !param) return;
  // A plain value is normalized by the parameter before it reaches the controls.
  const double n = normalized ? value : param->NormalizeValue(value);
  for (int i = 0; i < ui->NControls(); ++i) {
    IControl* control = ui->GetControl(i);
    // A control may hold several values; each one bound to this parameter gets the new value.
    for (int v = 0; v < control->NVals(); ++v)
      if (control->GetParamIdx(v) == paramIdx) control->SetValueFromDelegate(n, v);
  }
}

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalized) {
  if (IParam* param = GetParam(paramIdx)) param->SetFromNormalized(normalized);
}

void IEditorDelegate::SendAllParameterValuesToUI() {
  // Sends plain values, each normalized on the way.
  for (int i = 0; i < NParams(); ++i)
    SendParameterValueFromDelegate(i, GetParam(i)->Value(), false);
}
