#pragma once

// What a plug-in tells its host while it runs, beyond audio: edits of its
// parameters (an editor drag is one begin, several changes and one end) and
// requests to resize the editor's window. Called on the thread of the
// plug-in's call; the default answers ignore everything.
class HostListener {
public:
  virtual ~HostListener() = default;
  virtual void OnBeginEdit(int index) { (void)index; }
  virtual void OnPerformEdit(int index, double normalized) {
    (void)index;
    (void)normalized;
  }
  virtual void OnEndEdit(int index) { (void)index; }
  // True when the host resized the editor's window to that pixel size.
  virtual bool OnResizeRequest(int width, int height) {
    (void)width;
    (void)height;
    return false;
  }
};
