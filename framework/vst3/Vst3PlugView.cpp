/*
 * Implements the view the host opens for the editor. attached opens the plug-in's editor in the
 * host's parent window and records this view on the plug-in, and removed undoes both. On Linux the
 * open editor is driven by a host run loop through the view's event and timer handlers, or else by
 * an EditorThread of the view's own, whose recursive mutex HoldEditor takes around host calls that
 * touch the editor. getSize, onSize and checkSizeConstraint answer the host about size, while
 * RequestResize asks the frame.
 */
#include "framework/vst3/Vst3PlugView.h"

#include "framework/EditorThread.h"
#include "framework/HostKeys.h"
#include "framework/graphics/IGraphics.h"
#include "framework/vst3/IPlugVST3.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace vst3;

// The view holds a reference on the plug-in for as long as it exists, and the destructor gives
// that reference back.
Vst3PlugView::Vst3PlugView(IPlugVST3& p) : plugin(p) {
  plugin.addRef();
}

Vst3PlugView::~Vst3PlugView() {
  // A host that releases the view without removing it first.
  if (attachedHere) removed();
  plugin.release();
}

tresult Vst3PlugView::queryInterface(const TUID queried, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  void* found = nullptr;
  // FUnknown is answered through the IPlugView base, so every query for it yields the same
  // pointer.
  if (vst3::FUnknown::iid.Matches(queried) || IPlugView::iid.Matches(queried))
    found = static_cast<IPlugView*>(this);
  else if (Linux::IEventHandler::iid.Matches(queried))
    found = static_cast<Linux::IEventHandler*>(this);
  else if (Linux::ITimerHandler::iid.Matches(queried))
    found = static_cast<Linux::ITimerHandler*>(this);
  if (found == nullptr) {
    *obj = nullptr;
    return kNoInterface;
  }
  addRef();
  *obj = found;
  return kResultOk;
}

uint32_t Vst3PlugView::addRef() {
  return refCount.fetch_add(1) + 1;
}

uint32_t Vst3PlugView::release() {
  // fetch_sub returns the count before the decrement, so remaining is the new count, and the call
  // that brings it to 0 deletes the view.
  const uint32_t remaining = refCount.fetch_sub(1) - 1;
  if (remaining == 0) delete this;
  return remaining;
}

std::unique_lock<std::recursive_mutex> Vst3PlugView::HoldEditor() {
  // Without an own thread this returns an empty lock, so host calls then run unlocked.
  return ownThread ? std::unique_lock<std::recursive_mutex>(ownThread->Lock())
                   : std::unique_lock<std::recursive_mutex>();
}

IGraphics* Vst3PlugView::Editor() const {
  return attachedHere ? plugin.GetUI() : nullptr;
}

tresult Vst3PlugView::isPlatformTypeSupported(FIDString type) {
  return type != nullptr && std::strcmp(type, kPlatformTypeNative) == 0 ? kResultTrue
                                                                        : kResultFalse;
}

tresult Vst3PlugView::attached(void* parent, FIDString type) {
  if (parent == nullptr || isPlatformTypeSupported(type) != kResultTrue) return kInvalidArgument;
  // One editor per plug-in: a second view cannot open it as well.
  if (attachedHere || plugin.AttachedView() != nullptr) return kResultFalse;
  // The editor is opened first, and the view is recorded as attached only after that succeeds, so
  // a failure leaves the plug-in with no view.
  if (!plugin.OpenEditorOnThisThread(parent)) return kResultFalse;
  attachedHere = true;
  plugin.SetAttachedView(this);
  // A window on timers of its own (Windows) needs no run loop and no thread.
  if (plugin.EditorDrivesItself()) return kResultOk;
  RegisterWithRunLoop();
  // When neither the frame nor the plug-in offers a run loop, runLoop stays null and the view
  // starts its own EditorThread; DrivenByRunLoop reports which of the two drives the editor.
  if (runLoop == nullptr) ownThread = std::make_unique<EditorThread>(plugin);
  return kResultOk;
}

tresult Vst3PlugView::removed() {
  if (!attachedHere) return kResultFalse;
  // The drivers go before the editor: the thread and the run-loop registrations are dropped, then
  // the view is cleared on the plug-in, and CloseEditor runs last.
  ownThread.reset();
  UnregisterFromRunLoop();
  plugin.SetAttachedView(nullptr);
  attachedHere = false;
  plugin.CloseEditor();
  return kResultOk;
}

void Vst3PlugView::RegisterWithRunLoop() {
  // The frame's run loop, else the one the plug-in was given at initialisation.
  runLoop = frame != nullptr ? QueryInterface<Linux::IRunLoop>(frame) : nullptr;
  // A run loop taken from the plug-in gets a reference of its own here, since
  // UnregisterFromRunLoop releases whichever run loop is held.
  if (runLoop == nullptr && (runLoop = plugin.HostRunLoop()) != nullptr) runLoop->addRef();
  if (runLoop == nullptr) return;
  // The idle timer ticks while the editor is open even when the host gave no
  // run loop before.
  plugin.AttachRunLoopOfFrame(frame);
  IGraphics* ui = Editor();
  const int fd = ui->WindowFileDescriptor();
  if (fd >= 0) runLoop->registerEventHandler(static_cast<Linux::IEventHandler*>(this), fd);
  // The timer period is in whole milliseconds and never below 1. For example, 60 fps gives 1000 /
  // 60 = 16 ms, an FPS of 0 is read as 1 and gives 1000 ms, and 2000 fps gives 0, which is raised
  // to 1.
  const int frameMs = std::max(1, 1000 / std::max(ui->FPS(), 1));
  runLoop->registerTimer(static_cast<Linux::ITimerHandler*>(this), static_cast<uint64_t>(frameMs));
}

void Vst3PlugView::UnregisterFromRunLoop() {
  if (runLoop == nullptr) return;
  runLoop->unregisterTimer(static_cast<Linux::ITimerHandler*>(this));
  runLoop->unregisterEventHandler(static_cast<Linux::IEventHandler*>(this));
  runLoop->release();
  runLoop = nullptr;
  plugin.DetachRunLoopOfFrame();
}

void Vst3PlugView::onFDIsSet(int) {
  if (IGraphics* ui = Editor()) ui->ProcessWindowEvents();
}

void Vst3PlugView::onTimer() {
  if (IGraphics* ui = Editor()) ui->OnFrameTimer();
}

tresult Vst3PlugView::onWheel(float distance) {
  auto hold = HoldEditor();
  IGraphics* ui = Editor();
  // A non-finite distance is refused before it reaches wheelRest, where a NaN or infinity would
  // spoil every later turn.
  if (ui == nullptr || !std::isfinite(distance)) return kResultFalse;
  // Whole notches only; the rest waits for the host's next turn.
  wheelRest += distance;
  // trunc rounds toward zero, so the rest keeps the sign of the turn. Rests of 0.4, 0.8 and 1.2
  // send one notch on the third call and keep 0.2, while -1.5 sends -1 and keeps -0.5.
  const int notches = static_cast<int>(std::trunc(wheelRest));
  if (notches == 0) return kResultTrue;
  wheelRest -= static_cast<float>(notches);
  ui->OnMouseWheel(ui->MouseX(), ui->MouseY(), {}, notches);
  return kResultTrue;
}

tresult Vst3PlugView::OnKey(bool down, char16 key, int16_t keyCode, int16_t modifiers) {
  auto hold = HoldEditor();
  IGraphics* ui = Editor();
  if (ui == nullptr) return kResultFalse;
  const IKeyPress press = KeyPressFromHost(key, keyCode, modifiers);
  // A press that maps to no key and no text gets kResultFalse, the same answer as a press the
  // editor did not take.
  if (press.key == KeyCode::None && press.utf8[0] == '\0') return kResultFalse;
  const bool taken = down ? ui->OnKeyDown(ui->MouseX(), ui->MouseY(), press)
                          : ui->OnKeyUp(ui->MouseX(), ui->MouseY(), press);
  return taken ? kResultTrue : kResultFalse;
}

tresult Vst3PlugView::onKeyDown(char16 key, int16_t keyCode, int16_t modifiers) {
  return OnKey(true, key, keyCode, modifiers);
}

tresult Vst3PlugView::onKeyUp(char16 key, int16_t keyCode, int16_t modifiers) {
  return OnKey(false, key, keyCode, modifiers);
}

tresult Vst3PlugView::getSize(ViewRect* size) {
  if (size == nullptr) return kInvalidArgument;
  auto hold = HoldEditor();
  int width = 0;
  int height = 0;
  // On success the rect starts at the origin, so its right and bottom are the editor's width and
  // height in pixels.
  if (!plugin.GetEditorPixelSize(width, height)) return kResultFalse;
  *size = {0, 0, width, height};
  return kResultOk;
}

bool Vst3PlugView::HostMayResize() const {
  return plugin.GetConfig().plugHostResize;
}

tresult Vst3PlugView::onSize(ViewRect* newSize) {
  if (newSize == nullptr) return kInvalidArgument;
  auto hold = HoldEditor();
  // A plug-in the host may not resize keeps its size: the editor changes it
  // itself (corner, menu) and asks the host. The host's answer to that request
  // comes back here too and changes nothing either way.
  if (IGraphics* ui = Editor(); ui != nullptr && HostMayResize())
    ui->FollowHostSize(newSize->Width(), newSize->Height());
  return kResultOk;
}

tresult Vst3PlugView::onFocus(TBool) {
  return kResultOk;
}

tresult Vst3PlugView::setFrame(IPlugFrame* newFrame) {
  auto hold = HoldEditor();
  frame = newFrame;
  return kResultOk;
}

tresult Vst3PlugView::canResize() {
  return HostMayResize() ? kResultTrue : kResultFalse;
}

tresult Vst3PlugView::checkSizeConstraint(ViewRect* rect) {
  if (rect == nullptr) return kInvalidArgument;
  auto hold = HoldEditor();
  int width = rect->Width();
  int height = rect->Height();
  // Without host resizing the only size is the editor's own.
  const bool ok = HostMayResize() ? plugin.ConstrainEditorPixelSize(width, height)
                                  : plugin.GetEditorPixelSize(width, height);
  if (!ok) return kResultFalse;
  // left and top stay as the host gave them, and only the far edges move. A rect from (10,20) to
  // (810,620) constrained to 780 by 600 comes back as (10,20) to (790,620).
  rect->right = rect->left + width;
  rect->bottom = rect->top + height;
  return kResultTrue;
}

void Vst3PlugView::RequestResize(int pixelWidth, int pixelHeight) {
  // The request is skipped while no frame is set or this view has not opened the editor, since
  // only the frame can pass it to the host.
  if (frame == nullptr || !attachedHere) return;
  ViewRect rect{0, 0, pixelWidth, pixelHeight};
  frame->resizeView(this, &rect);
}
