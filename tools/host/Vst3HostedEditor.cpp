/*
 * Drives one plug-in editor view in the host's native window while acting as the frame the view
 * reports to. Open creates and attaches the view, and Close detaches and releases it; the view is
 * held only between the two. Size, HostResized and Key forward to the open view. resizeView
 * carries the view's own size requests to the listener. queryInterface hands the view the host's
 * run loop only when the editor was built to offer it.
 */
#include "tools/host/Vst3HostedEditor.h"

#include "tools/host/HostError.h"

#include <cstring>
#include <string>

using namespace vst3;

Vst3HostedEditor::Vst3HostedEditor(IEditController& c, HostRunLoop& l, HostListener& li, bool offer)
    : controller(c), loop(l), listener(li), offerRunLoop(offer) {}

Vst3HostedEditor::~Vst3HostedEditor() {
  Close();
}

tresult Vst3HostedEditor::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (vst3::FUnknown::iid.Matches(iid) || IPlugFrame::iid.Matches(iid)) {
    addRef();
    *obj = static_cast<IPlugFrame*>(this);
    return kResultOk;
  }
  // The run loop is a separate object, so the reference is added to it and not to the frame.
  if (offerRunLoop && Linux::IRunLoop::iid.Matches(iid)) {
    loop.addRef();
    *obj = static_cast<Linux::IRunLoop*>(&loop);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

bool Vst3HostedEditor::Size(int& width, int& height) {
  // With no open view, a temporary view is created just to read its size and is released again, so
  // Size can be asked before Open.
  IPlugView* probe = view != nullptr ? view : controller.createView(kEditorViewType);
  if (probe == nullptr) return false;
  ViewRect rect{};
  const bool ok = probe->getSize(&rect) == kResultOk;
  if (probe != view) probe->release();
  if (!ok) return false;
  width = rect.Width();
  height = rect.Height();
  // A view that reports a zero or negative extent counts as giving no size.
  return width > 0 && height > 0;
}

void Vst3HostedEditor::Open(uintptr_t parentWindow) {
  if (view != nullptr) return;
  view = controller.createView(kEditorViewType);
  if (view == nullptr) throw HostError("the plug-in gives no editor view");
  if (view->isPlatformTypeSupported(kPlatformTypeNative) != kResultTrue) {
    Close();
    throw HostError(std::string("the editor view does not take a window of type ") +
                    kPlatformTypeNative);
  }
  // The frame is set before attaching, so a view that asks to resize while attaching already has
  // someone to ask.
  view->setFrame(this);
  void* parent = reinterpret_cast<void*>(parentWindow);
  // On refusal the frame is cleared before the release, so the released view keeps no pointer to
  // this frame.
  if (view->attached(parent, kPlatformTypeNative) != kResultOk) {
    view->setFrame(nullptr);
    view->release();
    view = nullptr;
    throw HostError("the editor view refused the host's window");
  }
}

void Vst3HostedEditor::Close() {
  if (view == nullptr) return;
  // Detach, then clear the frame, then release: the reverse of Open's order.
  view->removed();
  view->setFrame(nullptr);
  view->release();
  view = nullptr;
}

void Vst3HostedEditor::HostResized(int& width, int& height) {
  if (view == nullptr) return;
  ViewRect rect{0, 0, width, height};
  // A view the host may not resize keeps its size, and the window goes back to it.
  if (view->canResize() != kResultTrue) {
    Size(width, height);
    return;
  }
  // The view may shrink or grow the proposed rectangle; whatever it leaves is applied and handed
  // back to the caller, who resizes the window to match.
  view->checkSizeConstraint(&rect);
  view->onSize(&rect);
  width = rect.Width();
  height = rect.Height();
}

tresult Vst3HostedEditor::resizeView(IPlugView* requester, ViewRect* newSize) {
  // Only the view this frame opened may ask; a request naming any other view is refused.
  if (requester == nullptr || newSize == nullptr || requester != view) return kInvalidArgument;
  // The view learns its new size only after the listener accepted it; a refusal leaves the view as
  // it was.
  if (!listener.OnResizeRequest(newSize->Width(), newSize->Height())) return kResultFalse;
  // As a DAW does: the window took the size, and the view hears of it.
  view->onSize(newSize);
  return kResultOk;
}

bool Vst3HostedEditor::Key(bool down, uint32_t character, int virtualKey, int modifiers) {
  if (view == nullptr) return false;
  // Only characters that fit one UTF-16 unit are passed on; anything above U+FFFF, such as
  // U+1F600, is sent as 0 with its virtual key alone.
  const auto key = static_cast<char16>(character <= 0xffff ? character : 0);
  const auto code = static_cast<int16_t>(virtualKey);
  const auto mods = static_cast<int16_t>(modifiers);
  const tresult used = down ? view->onKeyDown(key, code, mods) : view->onKeyUp(key, code, mods);
  // Only kResultTrue counts as used, so the caller's window keeps any key the view does not take.
  return used == kResultTrue;
}
