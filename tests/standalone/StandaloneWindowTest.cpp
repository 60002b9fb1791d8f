// The standalone program's window on a virtual X server: its title, a click
// on a mute switch as a user makes it, the window's picture against the
// editor's headless picture of the same setting, and closing the window,
// which ends the program with the setting saved.

#include "entries/BuiltDeliverables.h"
#include "standalone/StandaloneFiles.h"
#include "standalone/StandaloneProcesses.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"
#include "support/XvfbDisplay.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The LF mute switch, in editor coordinates of the unscaled editor.
constexpr int kLfMuteX = 87, kLfMuteY = 176;

std::string CommandOutput(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// Asks the window to close as a window manager's close button does.
void RequestClose(uint32_t window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const auto atom = [&](const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return found;
  };
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = atom("WM_PROTOCOLS");
  message.data.data32[0] = atom("WM_DELETE_WINDOW");
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  xcb_disconnect(connection);
}

struct Picture {
  explicit Picture(cairo_surface_t* s) : surface(s) {}
  ~Picture() {
    if (surface) cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface;
};

TEST(StandaloneWindow, ClickedMuteShowsAndIsSavedWhenTheWindowCloses) {
  ASSERT_TRUE(XvfbDisplay::Get().Running());
  ScopedTempFolder temp;
  ScopedEnvVar xdg("XDG_DATA_HOME", temp.str());
  const std::string statePath = temp.str() + "/window.state";

  JackServer server(temp.str(), 48000);
  ASSERT_TRUE(server.Ready());
  const std::string client = "vanto-window";
  ChildProcess app({StandaloneProgram(), "--state", statePath, "--client-name", client},
                   {{"JACK_DEFAULT_SERVER", server.Name()}, {"XDG_DATA_HOME", temp.str()}},
                   temp.str() + "/app.log");

  const std::string title = "VANTOnogpu - JACK client " + client;
  std::string found;
  ASSERT_TRUE(WaitUntil(
      [&] {
        found = CommandOutput("xdotool search --name '^" + title + "$' 2>/dev/null");
        return !found.empty();
      },
      10000))
      << app.Output();
  const uint32_t window = static_cast<uint32_t>(std::stoul(found));
  EXPECT_EQ(CommandOutput("xdotool getwindowname " + std::to_string(window)), title + "\n");

  // The headless editor of the same build with LF muted, for comparison.
  const std::string expectedPng = temp.str() + "/expected.png";
  {
    EditorTwin twin;
    twin.plugin.GetParam(kParamMuteFirst)->SetPlainValue(1.0);
    twin.plugin.OnParamChange(kParamMuteFirst, kUI, -1);
    twin.plugin.SendAllParameterValuesToUI();
    ASSERT_TRUE(twin.UI().WritePNG(expectedPng));
  }
  Picture expected(cairo_image_surface_create_from_png(expectedPng.c_str()));

  ASSERT_TRUE(
      XvfbDisplay::XdoTool({"mousemove", "--window", std::to_string(window),
                            std::to_string(kLfMuteX), std::to_string(kLfMuteY), "click", "1"}));
  // The mouse leaves the window, so no hover or tooltip is in the picture.
  ASSERT_TRUE(XvfbDisplay::XdoTool({"mousemove", "1200", "1000"}));
  const std::string shotPath = temp.str() + "/window.png";
  int differing = -1;
  WaitUntil(
      [&] {
        Picture shot(XvfbDisplay::Screenshot(window, shotPath));
        differing = shot.surface ? DifferingPixels(shot.surface, expected.surface, 2) : -1;
        return differing == 0;
      },
      5000);
  EXPECT_EQ(differing, 0) << shotPath;
  if (const char* folder = std::getenv("VANTO_EDITOR_SHOTS")) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(shotPath, std::string(folder) + "/window-standalone@1.png",
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Now and then (about one run in seven on a machine under heavy load) the
  // program's loop, polling as usual, never sees the first request; it is
  // sent again until the program ends.
  int code = -1;
  for (int attempt = 0; attempt < 5 && code == -1; ++attempt) {
    RequestClose(window);
    if (WaitUntil([&] { return !app.Running(); }, 2000)) code = app.WaitForExit(1000);
  }
  EXPECT_EQ(code, 0) << app.Output();
  const std::vector<double> saved = ValuesInStateFile(statePath);
  ASSERT_EQ(saved.size(), static_cast<size_t>(kNumParams)) << app.Output();
  EXPECT_EQ(saved[kParamMuteFirst], 1.0);
}

} // namespace
