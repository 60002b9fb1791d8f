#pragma once

#include <cstdint>

// A plug-in's editor embedded in a host window, the way a DAW embeds it.
// Every call comes from the host's UI thread (the thread of its run loop).
class HostedEditor {
public:
  virtual ~HostedEditor() = default;

  // The size in pixels the plug-in gives for its editor.
  virtual bool Size(int& width, int& height) = 0;
  // Opens the editor inside the host's window (an X11 window id, an HWND);
  // throws HostError when the plug-in refuses.
  virtual void Open(uintptr_t parentWindow) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The host's periodic editor call (VST 2.4 idle); VST 3 editors run from
  // the host's run loop (Linux) or their own timers (Windows) instead.
  virtual void Idle() = 0;
  // The host's window around the editor now has this size (a window manager
  // resized it): the editor is told, and the size it took is returned.
  virtual void HostResized(int& width, int& height) = 0;
  // A key the host's window received, passed on as DAWs do (VST 3 onKeyDown
  // and onKeyUp, VST 2.4 effEditKeyDown and effEditKeyUp): the typed
  // character, the interfaces' virtual key code and modifier bits. True when
  // the editor used it; the host acts on the others.
  virtual bool Key(bool down, uint32_t character, int virtualKey, int modifiers) = 0;
};
