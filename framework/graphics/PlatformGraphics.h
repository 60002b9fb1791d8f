#pragma once

class IEditorDelegate;
class IGraphics;

// The editor graphics of the platform's build (framework/x11 or framework/win32).

// Makes the editor's graphics: drawn headless until the platform opens it in a
// host's window, where it has one.
IGraphics* MakePlatformGraphics(IEditorDelegate& delegate, int width, int height, int fps,
                                float scale);

// Whether the platform's graphics can show the editor in a host's window.
// Without, the deliverables offer hosts no editor; the headless editor of our
// framework still draws.
bool PlatformHasEditorWindow();

// Waits until the editor's window has events (its descriptor is readable; -1
// for none) or timeoutMs have passed, on a thread that runs the editor.
void WaitForWindowEvents(int windowDescriptor, int timeoutMs);
