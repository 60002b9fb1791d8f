#pragma once

#include "framework/vst3/Vst3Controller.h"
#include "framework/vst3/Vst3View.h"
#include "tools/host/HostListener.h"
#include "tools/host/HostRunLoop.h"
#include "tools/host/HostedEditor.h"

#include <atomic>

// A VST 3 editor: the controller's "editor" view attached to the host's
// window (X11 or HWND), with the host's frame around it. The frame answers the host's run
// loop (unless told to offer none, as some hosts do) and passes the view's
// resize requests to the listener, telling the view its new size when the
// host took it.
class Vst3HostedEditor final : public HostedEditor, public vst3::IPlugFrame {
public:
  Vst3HostedEditor(vst3::IEditController& controller, HostRunLoop& loop, HostListener& listener,
                   bool offerRunLoop = true);
  ~Vst3HostedEditor() override;

  bool Size(int& width, int& height) override;
  void Open(uintptr_t parentWindow) override;
  void Close() override;
  bool IsOpen() const override { return view != nullptr; }
  void Idle() override {}
  void HostResized(int& width, int& height) override;
  bool Key(bool down, uint32_t character, int virtualKey, int modifiers) override;
  // The open view, or null (for calls a host makes beyond these).
  vst3::IPlugView* View() const { return view; }

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  // The editor object owns the frame; the view's references are counted only.
  uint32_t addRef() override { return ++refCount; }
  uint32_t release() override { return --refCount; }
  vst3::tresult resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;

private:
  vst3::IEditController& controller;
  HostRunLoop& loop;
  HostListener& listener;
  bool offerRunLoop;
  vst3::IPlugView* view = nullptr;
  std::atomic<uint32_t> refCount{1};
};
