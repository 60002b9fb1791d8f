#pragma once

// A virtual X server for the tests that open windows, started once per test
// program on a free display, with DISPLAY pointing at it; xdotool drives its
// pointer and keyboard as a user would, and `import` (ImageMagick) takes
// pictures of its windows.

#include "support/Pictures.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class XvfbDisplay {
public:
  // The server of this program; starts it on first use.
  static XvfbDisplay& Get() {
    static XvfbDisplay display;
    return display;
  }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool Running() const { return pid > 0; }
  const std::string& Name() const { return name; }

  // Runs a program of the desktop tools with arguments; its exit code, or -1.
  static int Run(const std::vector<std::string>& args) {
    const pid_t child = fork();
    if (child == 0) {
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // xdotool with these arguments; true when it succeeded.
  static bool XdoTool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return Run(args) == 0;
  }

  // A picture of a window taken with ImageMagick's import, or null.
  static cairo_surface_t* Screenshot(uint32_t window, const std::string& path) {
    if (Run({"import", "-window", std::to_string(window), "png:" + path}) != 0) return nullptr;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(image);
      return nullptr;
    }
    return image;
  }

  // Calls pump until done() holds or the time is up; true when it held.
  static bool WaitFor(const std::function<bool()>& done, const std::function<void()>& pump,
                      int timeoutMs = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      pump();
    }
    return true;
  }

private:
  XvfbDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number it found free, then a newline.
    std::string number;
    char c = 0;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (pid < 0 || number.empty()) {
      Stop();
      ADD_FAILURE() << "Xvfb did not start (install xvfb)";
      return;
    }
    name = ":" + number;
    setenv("DISPLAY", name.c_str(), 1);
  }
  ~XvfbDisplay() { Stop(); }

  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

  pid_t pid = -1;
  std::string name;
};

// The window that has the keyboard focus on the display, 0 if none is known.
inline uint32_t FocusWindow() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  uint32_t focus = 0;
  if (auto* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)) {
    focus = reply->focus;
    std::free(reply);
  }
  xcb_disconnect(c);
  return focus;
}
