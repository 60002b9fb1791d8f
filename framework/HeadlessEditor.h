#pragma once

#include "framework/HeadlessEditorRequest.h"

class IPlugAPIBase;

// Our framework's way into a plug-in's editor without a window system: the
// command-line host and the tests that drive a built deliverable open the
// editor headless at a scale, give it mouse and key events at editor
// coordinates, let time pass and write the picture to a PNG file. Each
// interface layer hands the record on from a call of its own that nothing
// else uses (VST 3: an interface with our own identifier; VST 2.4: the
// vendor-specific opcode with our own code). Runs on the thread that created
// the plug-in, like the editor.
class HeadlessEditor {
public:
  explicit HeadlessEditor(IPlugAPIBase& plug) : plug(plug) {}

  // Checks the record and carries it out; false when it was refused or
  // failed (an event without an open editor, a PNG that was not written).
  bool Perform(const HeadlessEditorRequest* request);

private:
  IPlugAPIBase& plug;
  double clockMs = 0.0; // the editor's time, advanced only by kIdle
};
