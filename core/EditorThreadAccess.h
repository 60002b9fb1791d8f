#pragma once

#include <cstdint>

class IGraphics;
class VANTOnogpu;

// The editor and its controls belong to the thread that runs the editor: the
// host's UI thread, which also owns the idle timer. The parameter handler runs
// on whatever thread a change arrives on (in VST 3 automation, the audio
// thread), so it touches the editor only from that thread and leaves its
// editor updates as flags for the next timer tick otherwise.

// Editor updates left for the editor's thread.
enum DeferredEditorWork : uint32_t {
  kDeferTooltips = 1u,      // tooltips on or off after "Toggle Tooltips"
  kDeferControlStates = 2u, // tooltips and the enabled state of the dependent controls
};

// True on the thread that owns the idle timer, which runs the editor.
bool OnEditorThread(VANTOnogpu& plugin);

// The open editor when called on the editor's thread; null on any other
// thread, where the editor must not even be looked at, and while it is closed.
IGraphics* EditorHere(VANTOnogpu& plugin);

// Leaves editor updates for the next timer tick; safe from any thread.
void DeferEditorWork(VANTOnogpu& plugin, uint32_t work);

// Carries out the updates left so far; on the editor's thread, editor open.
void RunDeferredEditorWork(VANTOnogpu& plugin);

// Pushes a parameter value into the controls bound to the parameter: at once
// on the editor's thread, else by queueing the parameter for the next tick.
void PushParamToEditor(VANTOnogpu& plugin, int paramIdx, double value, bool normalized);
