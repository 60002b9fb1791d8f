#include "framework/graphics/PlatformGraphics.h"

#include "framework/graphics/IGraphics.h"

#include <windows.h>

// Windows: the editor draws headless; a window inside the host's is not part
// of this build, so the deliverables offer hosts no editor.

IGraphics* MakePlatformGraphics(IEditorDelegate& delegate, int width, int height, int fps,
                                float scale) {
  return new IGraphics(delegate, width, height, fps, scale);
}

bool PlatformHasEditorWindow() {
  return false;
}

void WaitForWindowEvents(int, int timeoutMs) {
  // No window: only the next frame is waited for.
  Sleep(static_cast<DWORD>(timeoutMs > 0 ? timeoutMs : 0));
}
