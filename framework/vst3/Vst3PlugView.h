#pragma once

#include "framework/vst3/Vst3Host.h"
#include "framework/vst3/Vst3View.h"

#include <atomic>
#include <memory>
#include <mutex>

class EditorThread;
class IPlugVST3;
class IGraphics;

// The editor's view for VST 3 hosts: it opens the plug-in's editor inside the
// host's window (X11 on Linux, an HWND on Windows) on attach and closes it on
// removal. On Linux it drives the editor from the host's run loop (the
// frame's, else the one the plug-in was given): the display connection's
// descriptor for input, a timer at the editor's frame rate for redraws; a host
// that offers no run loop gets the editor run on a thread of the view's own
// instead. A Windows editor window runs on timers of its own in the host's
// message loop. Host resizes reach the editor only
// when the plug-in's configuration allows them; the editor's own resizes reach
// the host through the frame. The view keeps the
// plug-in alive.
class Vst3PlugView final : public vst3::IPlugView,
                           public vst3::Linux::IEventHandler,
                           public vst3::Linux::ITimerHandler {
public:
  explicit Vst3PlugView(IPlugVST3& plugin);

  // The editor asks for a new pixel size: the frame is asked to resize.
  void RequestResize(int pixelWidth, int pixelHeight);
  bool IsAttached() const { return attachedHere; }
  // Whether a host run loop drives the open editor (else the view's thread).
  bool DrivenByRunLoop() const { return runLoop != nullptr; }

  // --- FUnknown ---
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  uint32_t addRef() override;
  uint32_t release() override;

  // --- IPlugView ---
  vst3::tresult isPlatformTypeSupported(vst3::FIDString type) override;
  vst3::tresult attached(void* parent, vst3::FIDString type) override;
  vst3::tresult removed() override;
  vst3::tresult onWheel(float distance) override;
  vst3::tresult onKeyDown(vst3::char16 key, int16_t keyCode, int16_t modifiers) override;
  vst3::tresult onKeyUp(vst3::char16 key, int16_t keyCode, int16_t modifiers) override;
  vst3::tresult getSize(vst3::ViewRect* size) override;
  vst3::tresult onSize(vst3::ViewRect* newSize) override;
  vst3::tresult onFocus(vst3::TBool state) override;
  vst3::tresult setFrame(vst3::IPlugFrame* frame) override;
  vst3::tresult canResize() override;
  vst3::tresult checkSizeConstraint(vst3::ViewRect* rect) override;

  // --- Linux::IEventHandler: the display connection has events ---
  void onFDIsSet(int fd) override;
  // --- Linux::ITimerHandler: the editor's frame timer ---
  void onTimer() override;

private:
  ~Vst3PlugView();
  // The open editor when this view opened it, else null.
  IGraphics* Editor() const;
  // The plug-in's configuration lets the host resize the editor's window.
  bool HostMayResize() const;
  void RegisterWithRunLoop();
  void UnregisterFromRunLoop();
  vst3::tresult OnKey(bool down, vst3::char16 key, int16_t keyCode, int16_t modifiers);
  // Serialises a host call with the view's own editor thread, if it runs.
  std::unique_lock<std::recursive_mutex> HoldEditor();

  IPlugVST3& plugin;
  std::atomic<uint32_t> refCount{1};
  vst3::IPlugFrame* frame = nullptr; // not counted: the host keeps it while it is set
  vst3::Linux::IRunLoop* runLoop = nullptr;
  bool attachedHere = false;
  std::unique_ptr<EditorThread> ownThread;
  float wheelRest = 0.0f; // a host's fractions of a notch, until they make one
};
