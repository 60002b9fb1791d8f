#pragma once

// A program that a test starts, and waiting for a condition with a time limit.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Polls until done() holds or timeoutMs passed.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// In a forked child: sets the extra environment variables and runs the
// program; never returns.
[[noreturn]] inline void ExecInChild(const std::vector<std::string>& args,
                                     const std::vector<std::pair<std::string, std::string>>& env) {
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// A child process with extra environment variables, its stdout and stderr in
// a file. It dies with the test program; the destructor kills what is left.
class ChildProcess {
public:
  ChildProcess(const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& env,
               const std::string& outputFile, bool ignoreBrokenPipes = false)
      : output(outputFile) {
    pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (ignoreBrokenPipes) signal(SIGPIPE, SIG_IGN);
      const int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
      }
      ExecInChild(args, env);
    }
  }
  ~ChildProcess() {
    if (pid > 0 && !exited) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid; }
  void Signal(int signal) const {
    if (pid > 0 && !exited) kill(pid, signal);
  }
  // The exit code once it ended within the time, 128 + the signal when a
  // signal ended it (as a shell tells); -1 when it did not end (it is killed then).
  int WaitForExit(int timeoutMs) {
    if (pid <= 0) return -1;
    if (!exited && !WaitUntil([this] { return Reap(false); }, timeoutMs)) {
      kill(pid, SIGKILL);
      Reap(true);
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  bool Running() { return pid > 0 && !Reap(false); }
  std::string Output() const {
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

private:
  bool Reap(bool block) {
    if (exited) return true;
    if (waitpid(pid, &status, block ? 0 : WNOHANG) == pid) exited = true;
    return exited;
  }

  pid_t pid = -1;
  int status = 0;
  bool exited = false;
  std::string output;
};

// What a program that ran to its end printed (standard output and error
// together) and its exit code (-1 when it did not end normally).
struct CapturedRun {
  int status = -1;
  std::string output;
};

// Runs a program with arguments, without a shell, with extra environment
// variables, and waits for it.
inline CapturedRun RunAndCapture(const std::vector<std::string>& args,
                                 const std::vector<std::pair<std::string, std::string>>& env = {}) {
  CapturedRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    ExecInChild(args, env);
  }
  close(fds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    run.output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  return run;
}
