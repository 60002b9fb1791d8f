/*
 * Runs an interactive editor session: it opens a plug-in, shows its editor in a host window, and
 * takes text commands, answering each with lines on an output stream. The constructor does the
 * set-up in a fixed order: state and settings reach the processor before the editor is made and
 * opened. The listener callbacks print what the editor tells the host. With audio on, a second
 * thread processes a looping test signal, and editor edits reach that thread through a locked
 * queue. Without audio, set commands are followed by one silent block so the processor picks them
 * up.
 */
#include "tools/host/WindowMode.h"

#include "tools/host/CommandInput.h"
#include "tools/host/HostError.h"
#include "tools/host/OpenPlugin.h"
#include "tools/host/Render.h"
#include "tools/host/StateFile.h"
#include "tools/host/TestSignal.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace {

constexpr int kVst2IdleMs = 40; // 25 idle calls a second, as Ardour makes them
constexpr double kAudioRate = 48000.0;
constexpr int kAudioBlock = 512;

} // namespace

WindowModeSession::WindowModeSession(const WindowModeOptions& opts, FILE* output)
    : out(output), options(opts) {
  host = OpenPlugin(options.plugin);
  if (!options.loadState.empty()) host->RestoreState(ReadStateFile(options.loadState));
  ApplyAssignments(*host, options.settings);
  // As in a host that plays: the settings reach the processor before the
  // editor opens, so that the editor shows what the processor does.
  host->Prepare(ChooseLayout(2, 0, 2), kAudioRate, kAudioBlock);
  if (!options.audio) ProcessSilence(*host, ChooseLayout(2, 0, 2), kAudioBlock);
  // The listener is set before MakeEditor, so reports the editor sends while being made reach this
  // session.
  host->SetListener(this);
  editor = host->MakeEditor(loop, options.offerRunLoop);
  if (!editor) throw HostError("the plug-in has no editor");
  int width = 0;
  int height = 0;
  // The window is created at the editor's reported size, so a missing size ends the session before
  // any window exists.
  if (!editor->Size(width, height)) throw HostError("the plug-in gives no editor size");
  const PluginDescription d = host->Describe();
  window = std::make_unique<HostWindow>(d.name + " (" + d.format + ")", width, height);
  window->SetResizedCallback([this](int w, int h) {
    if (!EditorOpen()) return;
    editor->HostResized(w, h);
    // The editor may adjust the size the user dragged to; when it did, the window snaps to the
    // editor's size.
    if (w != window->Width() || h != window->Height()) window->Resize(w, h);
  });
  // As a DAW passes the keys its window gets to the plug-in's editor: a key
  // the editor does not use is the host's.
  window->SetKeyCallback([this](const HostKeyEvent& key) {
    if (!EditorOpen()) return;
    const bool used = editor->Key(key.down, key.character, key.virtualKey, key.modifiers);
    // Only key presses are printed; releases are still passed to the editor.
    if (key.down) Print("key " + key.name + (used ? " used" : " unused"));
  });
  // An X11 window's events come through its connection; a Win32 window's
  // messages are dispatched by the loop itself.
  if (window->FileDescriptor() >= 0)
    loop.WatchFd(window->FileDescriptor(), [this] { window->ProcessEvents(); });
  // Audio starts before the editor opens, so the first edits already find a running processor to
  // echo to.
  if (options.audio) StartAudio();
  OpenEditor();
}

WindowModeSession::~WindowModeSession() {
  // The editor closes before audio stops, so no edit can queue an echo after the audio thread has
  // ended; the listener is cleared last.
  CloseEditor();
  StopAudio();
  host->SetListener(nullptr);
}

void WindowModeSession::Print(const std::string& line) {
  // Lines may come from the editor's callbacks and from the command handler, so one lock keeps
  // each line whole, and the flush makes every line visible to a reader at once.
  std::lock_guard<std::mutex> lock(printLock);
  std::fprintf(out, "%s\n", line.c_str());
  std::fflush(out);
}

void WindowModeSession::OpenEditor() {
  if (EditorOpen()) return;
  int width = 0;
  int height = 0;
  // The window takes the editor's current size before the view is attached to it.
  if (editor->Size(width, height) && (width != window->Width() || height != window->Height()))
    window->Resize(width, height);
  editor->Open(window->WindowId());
  // VST 2.4 editors run on the host's idle calls; VST 3 editors register with
  // the run loop (X11) or run on timers of their own (Windows).
  idleTimer = loop.AddTimer(kVst2IdleMs, [this] { editor->Idle(); });
  Print("window " + std::to_string(window->WindowId()) + " " + std::to_string(window->Width()) +
        " " + std::to_string(window->Height()));
}

void WindowModeSession::CloseEditor() {
  if (!EditorOpen()) return;
  // The timer goes before the view, so no idle call reaches a closed editor.
  loop.RemoveTimer(idleTimer);
  editor->Close();
}

void WindowModeSession::OnBeginEdit(int index) {
  Print("begin " + std::to_string(index));
}

void WindowModeSession::OnPerformEdit(int index, double normalized) {
  char value[32];
  std::snprintf(value, sizeof value, "%.6f", normalized);
  Print("perform " + std::to_string(index) + " " + value + " " + host->ParameterDisplay(index));
  // A playing DAW sends the edit back to the processor with the next block.
  if (options.audio) {
    std::lock_guard<std::mutex> lock(echoLock);
    echo.emplace_back(index, normalized);
  }
}

void WindowModeSession::OnEndEdit(int index) {
  Print("end " + std::to_string(index));
}

bool WindowModeSession::OnResizeRequest(int width, int height) {
  // A zero or negative size is refused and the window is left as it is.
  if (width <= 0 || height <= 0) return false;
  Print("resize " + std::to_string(width) + " " + std::to_string(height));
  window->Resize(width, height);
  return true;
}

void WindowModeSession::StartAudio() {
  audioRunning = true;
  audio = std::thread([this] { AudioLoop(); });
}

void WindowModeSession::StopAudio() {
  if (!audio.joinable()) return;
  // The flag is cleared before joining, so the loop sees it at its next check and returns.
  audioRunning = false;
  audio.join();
}

void WindowModeSession::AudioLoop() {
  // One second of test signal is looped in 512-frame blocks: at 48000 frames, 93 blocks fill
  // 47616, the next would need 48128, so position wraps to 0 and the last 384 frames are never
  // played.
  const AudioBuffer signal = TestSignal::Generate(kAudioRate, 1.0);
  std::vector<float> outL(kAudioBlock), outR(kAudioBlock);
  float* outputs[] = {outL.data(), outR.data()};
  size_t position = 0;
  // 512 / 48000 seconds is 10666.67 microseconds, truncated to 10666.
  const auto blockTime =
      std::chrono::microseconds(static_cast<long long>(kAudioBlock * 1.0e6 / kAudioRate));
  auto next = std::chrono::steady_clock::now();
  while (audioRunning) {
    std::vector<std::pair<int, double>> edits;
    {
      std::lock_guard<std::mutex> lock(echoLock);
      // Swapping takes the whole queue while holding the lock only briefly; the edits are applied
      // outside it.
      edits.swap(echo);
    }
    for (const auto& [index, value] : edits)
      host->SetParameter(index, {ParameterValue::Kind::Normalized, "", value});
    if (position + kAudioBlock > signal.NFrames()) position = 0;
    const float* inputs[] = {signal.channels[0].data() + position,
                             signal.channels[1].data() + position};
    host->Process(inputs, outputs, kAudioBlock);
    position += kAudioBlock;
    ++blocks;
    // The deadline advances from the previous one, not from now, so a late block does not push all
    // later blocks back.
    next += blockTime;
    std::this_thread::sleep_until(next);
  }
}

void WindowModeSession::Run(int commandFd) {
  // When the command stream ends, the window stays until the user closes it.
  std::unique_ptr<CommandInput> commands;
  // The command reader lives only for the duration of Run. Its lines arrive through the same loop
  // that serves the window and the editor.
  if (commandFd >= 0)
    commands = std::make_unique<CommandInput>(
        loop, commandFd, [this](const std::string& line) { OnCommandLine(line); });
  while (!quit && !window->CloseRequested()) loop.RunOnce(100);
}

void WindowModeSession::OnCommandLine(const std::string& line) {
  // Lines that arrive after quit are ignored.
  if (quit) return;
  try {
    // A failing command prints an error line and the session goes on; only quit ends it.
    if (!Command(line)) quit = true;
  } catch (const std::exception& e) {
    Print(std::string("error ") + e.what());
  }
}

bool WindowModeSession::Command(const std::string& line) {
  // The first word is the command; the rest of the line, with leading blanks skipped, is its
  // argument.
  std::istringstream words(line);
  std::string command;
  words >> command;
  std::string argument;
  std::getline(words >> std::ws, argument);
  // A blank line gets no answer at all, not even ok.
  if (command.empty()) return true;
  if (command == "quit") {
    Print("ok");
    return false;
  }
  if (command == "params") {
    const std::vector<HostedParameter> list = host->Parameters();
    for (const HostedParameter& p : list)
      Print("param " + std::to_string(p.index) + " " + host->ParameterDisplay(p.index));
  } else if (command == "close") {
    CloseEditor();
  } else if (command == "open") {
    OpenEditor();
  } else if (command == "size") {
    Print("size " + std::to_string(window->Width()) + " " + std::to_string(window->Height()));
  } else if (command == "save-state") {
    WriteStateFile(argument, host->SaveState());
  } else if (command == "load-state") {
    // With audio running, the audio thread calls Process at the same time, so state loads and
    // settings are accepted only in a session without it.
    if (options.audio) throw HostError("load-state needs a session without --audio");
    host->RestoreState(ReadStateFile(argument));
  } else if (command == "set") {
    // The assignment is parsed before the audio check, so a malformed assignment is reported even
    // in an audio session.
    const ParameterAssignment assignment = ParseAssignment(argument);
    if (options.audio) throw HostError("set needs a session without --audio");
    ApplyAssignments(*host, {assignment});
    // One silent block carries the new value to the processor, as the constructor does for the
    // initial settings.
    ProcessSilence(*host, ChooseLayout(2, 0, 2), kAudioBlock);
  } else if (command == "wait") {
    // A non-numeric argument gives atoi's 0, so the wait ends at once; while it lasts, the loop
    // keeps serving the window and the editor.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(argument.c_str()));
    while (std::chrono::steady_clock::now() < until) loop.RunOnce(10);
  } else {
    // The throw skips the ok line; the caller prints the error instead.
    throw HostError("unknown command \"" + command + "\"");
  }
  Print("ok");
  return true;
}

int RunWindowMode(const WindowModeOptions& options) {
  WindowModeSession session(options, stdout);
  // Commands are read from file descriptor 0, and the session ends on quit or when the window is
  // closed.
  session.Run(0); // the standard input
  return 0;
}
