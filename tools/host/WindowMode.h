#pragma once

#include "tools/host/HostListener.h"
#include "tools/host/HostRunLoop.h"
#include "tools/host/HostedEditor.h"
#include "tools/host/ParameterAssignment.h"
#include "tools/host/PluginHost.h"
#include "tools/host/RunWindowMode.h"

// The platform's top-level window (x11/ or win32/HostWindow.h).
#include "HostWindow.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The command-line host's window mode: a top-level window (X11 on Linux, a
// Win32 window on Windows) that embeds the plug-in's editor like a DAW,
// prints every edit the plug-in reports ("begin I", "perform I VALUE TEXT",
// "end I"), answers resize requests ("resize W H") and passes the keys typed
// in its window to the editor, printing whether the editor used each ("key
// NAME used", "key NAME unused"). Commands, one per line, come from a
// descriptor (stdin): "params", "close", "open", "save-state FILE",
// "load-state FILE", "set NAME=VALUE", "size", "wait MS", "quit"; each is
// answered with "ok" or "error ...". Everything runs on the calling thread,
// except the audio thread (and, on Windows, the reading of the commands).
class WindowModeSession final : public HostListener {
public:
  // Loads the plug-in, opens the window and the editor; throws HostError.
  WindowModeSession(const WindowModeOptions& options, FILE* out);
  ~WindowModeSession() override;

  // Runs until the window is closed or "quit" is read; the commands come
  // from a descriptor (the standard input; -1 for none).
  void Run(int commandFd);
  // One turn of the host's run loop, waiting at most maxWaitMs.
  void RunOnce(int maxWaitMs) { loop.RunOnce(maxWaitMs); }
  // Handles one command line; false for "quit".
  bool Command(const std::string& line);

  void OpenEditor();
  void CloseEditor();
  bool EditorOpen() const { return editor && editor->IsOpen(); }
  PluginHost& Host() { return *host; }
  HostWindow& Window() { return *window; }
  HostRunLoop& Loop() { return loop; }
  int ProcessedBlocks() const { return blocks; }

  // --- HostListener ---
  void OnBeginEdit(int index) override;
  void OnPerformEdit(int index, double normalized) override;
  void OnEndEdit(int index) override;
  bool OnResizeRequest(int width, int height) override;

private:
  void StartAudio();
  void StopAudio();
  void AudioLoop();
  void OnCommandLine(const std::string& line);
  void Print(const std::string& line);

  FILE* out;
  WindowModeOptions options;
  HostRunLoop loop;
  std::unique_ptr<PluginHost> host;
  std::unique_ptr<HostWindow> window;
  std::unique_ptr<HostedEditor> editor;
  int idleTimer = 0;
  bool quit = false;

  std::thread audio;
  std::atomic<bool> audioRunning{false};
  std::atomic<int> blocks{0};
  std::mutex echoLock;
  std::vector<std::pair<int, double>> echo; // edits for the next block; under echoLock
  std::mutex printLock;
};
