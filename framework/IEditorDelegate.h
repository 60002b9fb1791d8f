#pragma once

#include "core/IParam.h"
#include "framework/graphics/IGraphics.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The plug-in side of the editor: it owns the parameter list, creates the
// editor through the plug-in's make-graphics and layout functions, and pushes
// parameter values into the controls bound to them.
class IEditorDelegate {
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics*)>;

  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate();
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  int NParams() const { return static_cast<int>(params.size()); }
  // The parameter at idx, or null past the end.
  IParam* GetParam(int idx) const;

  void SetMakeGraphicsFunc(MakeGraphicsFunc func) { makeGraphics = std::move(func); }
  void SetLayoutFunc(LayoutFunc func) { layout = std::move(func); }

  // The has-editor flag; cleared, no editor is opened or reported.
  bool HasUI() const { return hasUI.load(std::memory_order_relaxed); }
  void SetHasUI(bool state) { hasUI.store(state, std::memory_order_relaxed); }

  // Whether an editor can be opened: the flag is set and the plug-in gave a
  // make-graphics function.
  bool CanOpenEditor() const { return HasUI() && static_cast<bool>(makeGraphics); }

  // The open editor, or null.
  IGraphics* GetUI() const { return graphics.get(); }
  bool EditorIsOpen() const { return graphics != nullptr && windowOpen; }
  // Whether the open editor's window draws and ticks the idle timer on timers
  // of its own (see IGraphics::DrivesItself): then the layers drive neither.
  bool EditorDrivesItself() const { return EditorIsOpen() && graphics->DrivesItself(); }
  // A tick of the plug-in's idle timer from such a window.
  virtual void TickIdleTimer() {}

  // Builds the editor (closing one still open first), gives a re-opened editor
  // the size and scale it had when it was last closed, opens its window inside
  // the host's parent window (none: headless), lays it out and runs
  // OnEditorOpened. Returns false when there is no editor to open or its
  // window cannot be opened.
  bool OpenEditor(void* parentWindow = nullptr);
  // Runs OnEditorClosed and destroys the editor with its window and controls.
  void CloseEditor();

  // Called after the editor was built and laid out; by default pushes every
  // parameter's value into its controls.
  virtual void OnEditorOpened() { SendAllParameterValuesToUI(); }
  virtual void OnEditorClosed() {}

  // Pushes a parameter value (plain or normalised) into every control bound to
  // it; a control takes it unless the mouse holds it.
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);
  // A control changed a parameter (normalised value). The plug-in base sets
  // the parameter, tells the host and runs its parameter-change handler.
  virtual void SendParameterValueFromUI(int paramIdx, double normalized);
  void SendAllParameterValuesToUI();

  // The design-size limits every editor of this delegate keeps to.
  void SetEditorSizeLimits(int minW, int maxW, int minH, int maxH) {
    sizeLimits = {minW, maxW, minH, maxH};
  }

  // A drag in the editor changes a parameter: the host hears of its changes
  // between one begin and one end (the plug-in base tells the host).
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }
  // The editor took a new pixel size of its own accord (corner drag, scale
  // commands); the interface layer asks the host for a window of that size.
  virtual void EditorResizeFromUI(int pixelWidth, int pixelHeight) {
    (void)pixelWidth;
    (void)pixelHeight;
  }

  // The editor's size in pixels: the open editor's, else the size it would
  // open at. False when there is no editor.
  bool GetEditorPixelSize(int& pixelWidth, int& pixelHeight);
  // The nearest pixel size the editor can take (see IGraphics::ConstrainPixelSize).
  bool ConstrainEditorPixelSize(int& pixelWidth, int& pixelHeight);

  // Size and scale the editor had when it was last closed (0 x 0 until one
  // closed); a re-opened editor starts with them.
  int LastEditorWidth() const { return lastWidth; }
  int LastEditorHeight() const { return lastHeight; }
  float LastEditorScale() const { return lastScale; }
  void SetLastEditorSize(int width, int height, float scale) {
    lastWidth = width;
    lastHeight = height;
    lastScale = scale;
  }

private:
  // A new editor as OpenEditor builds it, before its window and layout.
  std::unique_ptr<IGraphics> MakeEditorGraphics();
  // The open editor's graphics, or else a probe made into `probe` (no window,
  // no layout); null without an editor.
  IGraphics* OpenOrProbeGraphics(std::unique_ptr<IGraphics>& probe);

  // The instance keeps the process's decoded strips and font faces for its
  // whole life, so that opening its editor again decodes nothing.
  SharedResources::Hold sharedResources;
  std::vector<std::unique_ptr<IParam>> params;
  std::atomic<bool> hasUI{true};
  MakeGraphicsFunc makeGraphics;
  LayoutFunc layout;
  std::unique_ptr<IGraphics> graphics;
  bool windowOpen = false;
  struct SizeLimits {
    int minW, maxW, minH, maxH;
  };
  std::optional<SizeLimits> sizeLimits;
  int lastWidth = 0;
  int lastHeight = 0;
  float lastScale = 1.0f;
};
