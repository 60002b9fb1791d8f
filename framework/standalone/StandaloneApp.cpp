#include "framework/standalone/StandaloneApp.h"

#include "framework/HostKeys.h"
#include "framework/PlatformFiles.h"
#include "framework/graphics/IGraphics.h"
#include "framework/standalone/AppOptions.h"
#include "framework/standalone/AppStateFile.h"
#include "framework/standalone/AppStateLock.h"
#include "framework/standalone/JackAudio.h"
#include "framework/standalone/NsmClient.h"
#include "framework/standalone/RateNote.h"
#include "framework/x11/X11MessageWindow.h"
#include "framework/x11/X11TopLevelWindow.h"
#include "framework/x11/X11WindowIcon.h"

#include <jack/jack.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

namespace {

constexpr const char* kDefaultClientName = "VANTOnogpu";
constexpr const char* kNsmStateFileName = "state.vntostate";
// Set in the environment of a run through pw-jack, which is tried once.
constexpr const char* kThroughPwJack = "VANTONOGPU_THROUGH_PW_JACK";

void Report(const std::string& text) {
  std::fprintf(stderr, "vantonogpu: %s\n", text.c_str());
}

// JACK's own messages at a failed open repeat what we report more plainly.
void QuietJackError(const char*) {}
void JackErrorToStderr(const char* text) {
  std::fprintf(stderr, "JACK: %s\n", text);
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::vector<char> cwd(4096);
  if (::getcwd(cwd.data(), cwd.size()) == nullptr) return path;
  return std::string(cwd.data()) + "/" + path;
}

// The executable of that name in PATH, or "".
std::string ProgramInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  size_t start = 0;
  while (start <= folders.size()) {
    const size_t colon = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, colon - start);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = colon + 1;
  }
  return "";
}

std::string ProgramName(const char* argv0) {
  const std::string path = argv0 != nullptr ? argv0 : "vantonogpu";
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The signals that end the program arrive on a descriptor of the main loop,
// blocked everywhere else (the audio threads inherit the mask).
class SignalDescriptor {
public:
  SignalDescriptor() {
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &mask, &previous);
    fd = signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
    ::signal(SIGPIPE, SIG_IGN);
  }
  ~SignalDescriptor() { Restore(); }
  // Gives the signals back to the process as they were.
  void Restore() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  int Descriptor() const { return fd; }
  // The signal that arrived, or 0.
  int Take() {
    signalfd_siginfo info{};
    if (fd >= 0 && ::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
      return static_cast<int>(info.ssi_signo);
    return 0;
  }

private:
  sigset_t mask{};
  sigset_t previous{};
  int fd = -1;
};

class Standalone {
public:
  Standalone(const AppOptions& o, const StandaloneEntry& e, std::string program,
             std::vector<std::string> a)
      : options(o), entry(e), programName(std::move(program)), args(std::move(a)) {}
  int Run();

private:
  // The class names and icon of the program's windows, made on first use.
  const WindowIdentity& Identity();
  // Runs the program again through PipeWire's JACK library (pw-jack) when no
  // server answered through the system's and it was not run so already;
  // returns only when it cannot.
  void RestartThroughPwJack();
  // Shows why the program could not start in a window (standard error has
  // it already), when it would have had one, and waits until it is closed.
  void ShowStartFailure(const std::string& problem);
  // Follows the state path's links, checks what is there and locks the file;
  // "" when the program may use it, else the message with its exit code.
  std::string TakeStateFile(const std::string& path, int& code);
  // Opens the JACK client, restores the state and starts processing; "" on
  // success, else the message.
  std::string StartAudio(const std::string& clientName);
  void RestoreState();
  bool SaveState();
  std::string OpenWindow(const std::string& displayName);
  void CloseWindow();
  void Loop();
  int Finish(int code);

  const AppOptions& options;
  const StandaloneEntry& entry;
  std::string programName;
  std::vector<std::string> args; // the command line after the program's name
  std::optional<WindowIdentity> identity;
  SignalDescriptor signals;
  std::unique_ptr<IPlugAPP> plugin;
  std::unique_ptr<JackAudio> audio;
  std::unique_ptr<NsmClient> nsm;
  std::unique_ptr<X11TopLevelWindow> window;
  std::string statePath; // links followed
  AppStateLock stateLock;
  bool running = false; // audio started
  int exitCode = 0;
  bool stop = false;
};

std::string Standalone::TakeStateFile(const std::string& path, int& code) {
  std::string problem;
  if (!AppStateFile::Resolve(path, statePath, problem)) {
    code = 2;
    return "the state file " + problem;
  }
  pid_t holder = 0;
  switch (stateLock.Take(statePath, holder, problem)) {
  case AppStateLock::Result::Locked:
    return "";
  case AppStateLock::Result::InUse:
    code = 1;
    return "the state file " + statePath + " is in use by another " + programName +
           (holder > 0 ? " (process " + std::to_string(holder) + ")" : "") +
           "; give this one a file of its own with --state FILE";
  case AppStateLock::Result::Failed:
    break;
  }
  code = 1;
  return problem;
}

std::string Standalone::StartAudio(const std::string& clientName) {
  audio = std::make_unique<JackAudio>(*plugin);
  std::string error;
  jack_set_error_function(&QuietJackError);
  const bool opened = audio->Open(clientName, error);
  jack_set_error_function(&JackErrorToStderr);
  if (!opened) return error;
  RestoreState();
  if (!audio->Activate(error)) return error;
  running = true;
  for (const std::string& failure : audio->Connect(true, options.connectIn)) Report(failure);
  for (const std::string& failure : audio->Connect(false, options.connectOut)) Report(failure);
  std::printf("vantonogpu: JACK client \"%s\" at %.0f Hz, %d frames per block\n",
              audio->ClientName().c_str(), audio->SampleRate(), audio->BufferSize());
  if (const std::string note = RateNote(audio->SampleRate()); !note.empty()) Report(note);
  std::fflush(stdout);
  return "";
}

void Standalone::RestoreState() {
  ByteBlock chunk;
  AppStateFile::ReadResult read = AppStateFile::Read(statePath, chunk);
  if (read.status == AppStateFile::ReadStatus::Good && !plugin->LoadState(chunk)) {
    read.status = AppStateFile::ReadStatus::Damaged;
    read.problem = "the plug-in does not take the state inside it";
  }
  if (read.status != AppStateFile::ReadStatus::Damaged) return;
  const std::string aside = AppStateFile::SetAside(statePath);
  Report("the state file " + statePath + " is damaged (" + read.problem + "); " +
         (aside.empty() ? "it could not be moved aside" : "it was moved to " + aside) +
         ". Starting with the default settings.");
}

bool Standalone::SaveState() {
  if (statePath.empty()) return false;
  ByteBlock chunk;
  std::string error;
  if (!plugin->SaveState(chunk)) {
    Report("the plug-in did not hand over its state; nothing saved");
    return false;
  }
  if (!AppStateFile::Write(statePath, chunk, error)) {
    Report("cannot save the state: " + error + " (the previous file is unchanged)");
    return false;
  }
  return true;
}

std::string Standalone::OpenWindow(const std::string& displayName) {
  int width = 0;
  int height = 0;
  if (!plugin->GetEditorPixelSize(width, height)) return "the plug-in has no editor";
  std::string title =
      std::string(plugin->GetPluginName()) + " - JACK client " + audio->ClientName();
  if (!displayName.empty() && displayName != audio->ClientName()) title += " (" + displayName + ")";
  try {
    window = std::make_unique<X11TopLevelWindow>(title, width, height);
  } catch (const std::exception& e) {
    return std::string(e.what()) + "; use --no-gui to run without a window";
  }
  window->SetIdentity(Identity());
  plugin->SetEditorResizeHandler([this](int w, int h) {
    if (window) window->Resize(w, h);
  });
  // A window manager that does not keep to the size hints: the editor takes
  // the largest scale that fits, and the window goes back to the editor's
  // size, so that no empty strip is left beside it.
  window->SetResizedCallback([this](int w, int h) {
    IGraphics* ui = plugin->GetUI();
    if (ui == nullptr) return;
    ui->FollowHostSize(w, h);
    int editorWidth = 0;
    int editorHeight = 0;
    if (plugin->GetEditorPixelSize(editorWidth, editorHeight) &&
        (editorWidth != w || editorHeight != h))
      window->Resize(editorWidth, editorHeight);
  });
  // The window has the keyboard (the editor takes it only for a text entry);
  // its keys go to the editor the way a plug-in host passes them on.
  window->SetKeyCallback([this](const HostKeyEvent& key) {
    IGraphics* ui = plugin->GetUI();
    if (ui == nullptr) return;
    const IKeyPress press = KeyPressFromHost(key.character, key.virtualKey, key.modifiers);
    if (key.down)
      ui->OnKeyDown(ui->MouseX(), ui->MouseY(), press);
    else
      ui->OnKeyUp(ui->MouseX(), ui->MouseY(), press);
  });
  if (!plugin->OpenEditorOnThisThread(
          reinterpret_cast<void*>(static_cast<uintptr_t>(window->WindowId())))) {
    window.reset();
    return "the editor did not open in its window";
  }
  return "";
}

const WindowIdentity& Standalone::Identity() {
  if (!identity) {
    identity = WindowIdentity{entry.windowInstance, entry.windowClass, {}};
    // The sizes desktops show in menus, task bars and window switchers.
    if (entry.iconPng != nullptr)
      identity->icon = WindowIconFromPng(entry.iconPng, entry.iconPngSize, {256, 64, 48, 32, 16});
  }
  return *identity;
}

void Standalone::RestartThroughPwJack() {
  if (std::getenv(kThroughPwJack) != nullptr) return;
  const std::string pwJack = ProgramInPath("pw-jack");
  std::vector<char> self(4096);
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (pwJack.empty() || length <= 0) return;
  Report("no JACK server answers through the system's JACK library; trying PipeWire's (pw-jack)");
  // Nothing of this run goes over: the client, the lock, the signal mask.
  audio.reset();
  stateLock.Release();
  signals.Restore();
  std::fflush(nullptr);
  ::setenv(kThroughPwJack, "1", 1);
  std::vector<std::string> command = {pwJack,
                                      std::string(self.data(), static_cast<size_t>(length))};
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& part : command) argv.push_back(part.data());
  argv.push_back(nullptr);
  ::execv(pwJack.c_str(), argv.data());
  Report("cannot run " + pwJack + ": " + std::strerror(errno));
}

void Standalone::ShowStartFailure(const std::string& problem) {
  if (!options.gui || nsm) return;
  // SIGINT and SIGTERM end the program as usual while the window waits.
  signals.Restore();
  ShowMessageWindow(plugin ? plugin->GetPluginName() : programName,
                    "VANTOnogpu could not start:\n" + problem, Identity());
}

void Standalone::CloseWindow() {
  if (!window) return;
  plugin->CloseEditor();
  plugin->SetEditorResizeHandler(nullptr);
  window.reset();
}

void Standalone::Loop() {
  using Clock = std::chrono::steady_clock;
  auto lastTick = Clock::now();
  while (!stop) {
    std::vector<pollfd> fds;
    fds.push_back({signals.Descriptor(), POLLIN, 0});
    if (audio) fds.push_back({audio->EventDescriptor(), POLLIN, 0});
    if (nsm) fds.push_back({nsm->Descriptor(), POLLIN, 0});
    IGraphics* ui = window ? plugin->GetUI() : nullptr;
    if (window) fds.push_back({window->FileDescriptor(), POLLIN, 0});
    if (ui && ui->WindowFileDescriptor() >= 0)
      fds.push_back({ui->WindowFileDescriptor(), POLLIN, 0});
    // The editor's frames and the idle timer's 20 ms ticks set the pace.
    const int waitMs = ui ? std::max(1, 1000 / std::max(ui->FPS(), 1)) : IdleTimer::kPeriodMs;
    ::poll(fds.data(), fds.size(), waitMs);

    if (const int signal = signals.Take()) {
      std::printf("vantonogpu: %s received, stopping\n", strsignal(signal));
      stop = true;
    }
    if (nsm) {
      nsm->HandleMessages();
      if (nsm->Refused()) {
        Report("the session manager refused the client: " + nsm->Refusal());
        exitCode = 1;
        stop = true;
      }
    }
    if (audio && audio->ServerGone()) {
      Report("the JACK server went away" +
             (audio->ShutdownReason().empty() ? "" : " (" + audio->ShutdownReason() + ")") +
             (nsm ? "; stopping" : "; saving the state and stopping"));
      exitCode = 1;
      stop = true;
    }
    if (window) {
      window->ProcessEvents();
      if (window->CloseRequested()) stop = true;
    }
    if (ui && !stop) ui->OnFrameTimer();
    const auto now = Clock::now();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - lastTick).count();
    if (elapsed > 0) {
      plugin->GetTimer().Advance(static_cast<int>(elapsed));
      lastTick = now;
    }
  }
}

int Standalone::Finish(int code) {
  CloseWindow();
  // The state is saved and reported before the client closes: after the
  // server went away, the JACK library can wait in its close for good. Under
  // a session manager only the session's "save" writes it: an end it did not
  // ask for (an abort is a SIGTERM without a save before it) writes nothing.
  if (running) {
    if (!nsm && !SaveState() && code == 0) code = 1;
    std::printf("vantonogpu: xruns: %d\n", audio ? audio->Xruns() : 0);
  }
  std::fflush(stdout);
  if (audio) audio->Close();
  stateLock.Release();
  return code;
}

int Standalone::Run() {
  plugin = entry.createPlugin();
  if (!plugin) {
    Report("the plug-in could not be created");
    return 1;
  }
  plugin->StartSession();

  const char* nsmUrl = std::getenv("NSM_URL");
  if (nsmUrl != nullptr && nsmUrl[0] != '\0') {
    // The session decides the client name and the state's folder.
    nsm = std::make_unique<NsmClient>();
    std::string error;
    const auto onOpen = [this](const NsmClient::OpenRequest& request) -> std::string {
      if (!MakeUserDirectoryTree(request.folder))
        return "cannot create the session folder " + request.folder;
      int code = 1;
      std::string problem = TakeStateFile(request.folder + "/" + kNsmStateFileName, code);
      if (problem.empty()) problem = StartAudio(request.clientName);
      if (problem.empty() && options.gui) problem = OpenWindow(request.displayName);
      if (!problem.empty()) {
        Report(problem);
        exitCode = code;
        stop = true;
      }
      return problem;
    };
    const auto onSave = [this]() -> std::string {
      return SaveState() ? "" : "the state could not be saved";
    };
    if (!nsm->Start(nsmUrl, programName, onOpen, onSave, error)) {
      Report(error);
      return 1;
    }
    Loop();
    return Finish(exitCode);
  }

  const std::string path =
      options.stateFile.empty() ? entry.defaultStateFile(*plugin) : AbsolutePath(options.stateFile);
  int code = 1;
  std::string problem = TakeStateFile(path, code);
  if (problem.empty())
    problem = StartAudio(options.clientName.empty() ? kDefaultClientName : options.clientName);
  if (!problem.empty() && audio && audio->NoServer()) RestartThroughPwJack();
  if (problem.empty() && options.gui) problem = OpenWindow("");
  if (!problem.empty()) {
    Report(problem);
    code = Finish(code);
    ShowStartFailure(problem);
    return code;
  }
  Loop();
  return Finish(exitCode);
}

} // namespace

int RunStandalone(int argc, char** argv, const StandaloneEntry& entry) {
  // Each message reaches a log or a terminal as it is printed, in order.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
  AppOptions options;
  try {
    options = ParseAppOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const AppUsageError& e) {
    std::fprintf(stderr, "%s: %s\n\n%s", program.c_str(), e.what(), AppUsageText(program).c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(AppUsageText(program).c_str(), stdout);
    return 0;
  }
  Standalone app(options, entry, program,
                 std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  return app.Run();
}
