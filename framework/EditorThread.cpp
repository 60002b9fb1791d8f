/*
 * Runs the editor's loop on a thread of its own. Each pass reads the window's descriptor and frame
 * period under the lock, then waits without it so the host's calls can take the lock meanwhile.
 * After the wait it draws a frame and advances the plug-in's idle timer by the real time that
 * passed.
 */
#include "framework/EditorThread.h"

#include "framework/IPlugAPIBase.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/PlatformGraphics.h"

#include <algorithm>
#include <chrono>

EditorThread::EditorThread(IPlugAPIBase& p) : plugin(p) {
  thread = std::thread([this] { Run(); });
}

EditorThread::~EditorThread() {
  Stop();
}

void EditorThread::Stop() {
  if (!thread.joinable()) return;
  running = false;
  thread.join();
  // After the join, the stopping thread becomes the timer's thread again.
  plugin.GetTimer().AdoptCurrentThread();
}

void EditorThread::Run() {
  using Clock = std::chrono::steady_clock;
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    plugin.GetTimer().AdoptCurrentThread();
  }
  auto lastTick = Clock::now();
  while (running) {
    int fd = -1;
    int frameMs = 16;
    {
      std::lock_guard<std::recursive_mutex> hold(lock);
      if (IGraphics* ui = plugin.GetUI()) {
        fd = ui->WindowFileDescriptor();
        // At 60 FPS this gives 1000 / 60 = 16 ms. An FPS of 0 or less counts as 1, giving 1000 ms,
        // and an FPS above 1000 gives 0, which is raised to 1.
        frameMs = std::max(1, 1000 / std::max(ui->FPS(), 1));
      }
    }
    // Wakes for the window's events, or when the next frame is due.
    WaitForWindowEvents(fd, frameMs);
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (IGraphics* ui = plugin.GetUI()) ui->OnFrameTimer();
    const auto now = Clock::now();
    const int elapsed = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - lastTick).count());
    // lastTick moves only when at least a whole millisecond is advanced, so shorter passes add up
    // instead of being dropped.
    if (elapsed > 0) {
      plugin.GetTimer().Advance(elapsed);
      lastTick = now;
    }
  }
}
