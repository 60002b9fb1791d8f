#pragma once

// Services an AAX host offers the plug-in library. The record is plain C so
// that a host can fill it; any member may be null, and the whole record may be
// absent (the host gave no services).
struct AAXHostServices {
  // Passed back unchanged to every callback.
  void* context;
  // Reports a failed check of the plug-in with the text of the condition that
  // should have held.
  void (*assertionFailed)(void* context, const char* condition);
};
