#pragma once

#include <cstdint>

class IPlugAPIBase;

// The editor inside a host's window (framework/x11: an X11 window;
// framework/win32: an HWND), run by the host's own loop: the host opens it
// with its window, then calls Idle() regularly from the thread that opened it
// (an LV2 UI's idle interface, a CLAP host's timer, a VST 2.4 host's editor
// idle) and finally closes it. On X11 each idle call handles the window's
// waiting events, draws what is due and ticks the plug-in's idle timer, so
// the editor never needs a thread or a run loop of its own; a Windows editor
// window does all that on timers of its own, which the host's message loop
// dispatches, and idle calls only tick the idle timer while it is closed.
// Every call comes from the host's UI thread.
class EmbeddedEditor {
public:
  // The layer closes the editor before the plug-in goes: the destructor does
  // not, since the plug-in is partly destroyed by then.
  explicit EmbeddedEditor(IPlugAPIBase& plugin) : plugin(plugin) {}
  EmbeddedEditor(const EmbeddedEditor&) = delete;
  EmbeddedEditor& operator=(const EmbeddedEditor&) = delete;

  // Opens the editor as a child of the host's window (an X11 window id or an
  // HWND) on the calling thread, which becomes the editor's and the idle
  // timer's thread. False when the editor cannot be opened (no editor, no
  // display, no such window).
  bool Open(uintptr_t parentWindow);
  // Destroys the window and the editor; nothing when none is open.
  void Close();
  bool IsOpen() const;

  // One pass of the host's loop: window events, due drawing, idle tick.
  void Idle();
  // The idle tick alone, for a host that drives no editor at the time.
  void IdleWithoutEditor();

  // Shows or hides the editor's window within the host's (an open editor
  // starts shown).
  void Show(bool shown);

  // The editor's own window (id or handle), 0 when closed.
  uintptr_t WindowId() const;
  // The display connection's descriptor, readable when events wait (for
  // hosts that watch descriptors); -1 when closed.
  int FileDescriptor() const;
  // The pixel size of the open editor, else the size it would open at.
  bool PixelSize(int& width, int& height);

private:
  IPlugAPIBase& plugin;
};
