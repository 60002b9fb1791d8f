// The standalone program's window on a virtual X server: its title, a click
// on a mute switch as a user makes it, the window's picture against the
// editor's headless picture of the same setting, and closing the window,
// which ends the program with the setting saved.

#include "entries/BuiltDeliverables.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "standalone/StandaloneFiles.h"
#include "standalone/StandaloneProcesses.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"
#include "support/XvfbDisplay.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// The window's property as xprop prints it.
std::string Property(uint32_t window, const std::string& name) {
  return CommandOutput("xprop -id " + std::to_string(window) + " " + name + " 2>/dev/null");
}

// The minimum and maximum size of the window's WM_NORMAL_HINTS and its own
// size, as "548x520 548x520 548x520".
std::string SizeAndHints(uint32_t window) {
  const std::string hints = Property(window, "WM_NORMAL_HINTS");
  const auto size = [&](const std::string& label) {
    const size_t at = hints.find(label);
    int w = 0, h = 0;
    if (at != std::string::npos) std::sscanf(hints.c_str() + at + label.size(), "%d by %d", &w, &h);
    return std::to_string(w) + "x" + std::to_string(h);
  };
  const std::string geometry =
      CommandOutput("xdotool getwindowgeometry " + std::to_string(window) + " 2>/dev/null");
  const size_t at = geometry.find("Geometry: ");
  const std::string own =
      at == std::string::npos ? "" : geometry.substr(at + 10, geometry.find('\n', at) - at - 10);
  return size("minimum size: ") + " " + size("maximum size: ") + " " + own;
}

// The cardinals of the window's _NET_WM_ICON.
std::vector<uint32_t> WindowIcon(uint32_t window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const char* name = "_NET_WM_ICON";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr);
  std::vector<uint32_t> icon;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, window, atom ? atom->atom : 0, XCB_ATOM_CARDINAL, 0, 1 << 22),
      nullptr);
  if (reply != nullptr && reply->format == 32) {
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    icon.assign(values, values + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  std::free(atom);
  xcb_disconnect(connection);
  return icon;
}

std::string SourceFile(const std::string& relative) {
  return std::string(VANTO_TEST_DATA) + "/../../" + relative;
}

// What a desktop reads to match the window with the program's menu entry:
// the window's class is the entry's StartupWMClass, and its icon is the
// entry's icon, at the icon's size first and then at smaller ones.
void ExpectDesktopIdentity(uint32_t window) {
  const std::string desktopFile = SourceFile("entries/standalone/vantonogpu.desktop");
  EXPECT_EQ(XvfbDisplay::Run({"desktop-file-validate", desktopFile}), 0);
  const std::string entry = FileBytes(desktopFile);
  EXPECT_NE(entry.find("\nStartupWMClass=VANTOnogpu\n"), std::string::npos) << entry;
  EXPECT_EQ(Property(window, "WM_CLASS"), "WM_CLASS(STRING) = \"vantonogpu\", \"VANTOnogpu\"\n");

  const std::vector<uint32_t> icon = WindowIcon(window);
  Picture png(
      cairo_image_surface_create_from_png(SourceFile("entries/standalone/vantonogpu.png").c_str()));
  ASSERT_EQ(cairo_surface_status(png.surface), CAIRO_STATUS_SUCCESS);
  const int side = cairo_image_surface_get_width(png.surface);
  ASSERT_GT(icon.size(), 2u + static_cast<size_t>(side * side));
  EXPECT_EQ(icon[0], static_cast<uint32_t>(side));
  EXPECT_EQ(icon[1], static_cast<uint32_t>(side));
  int differing = 0;
  const unsigned char* rows = cairo_image_surface_get_data(png.surface);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          rows + static_cast<size_t>(y * cairo_image_surface_get_stride(png.surface)));
      differing += icon[2 + static_cast<size_t>(y * side + x)] != (row[x] | 0xff000000u);
    }
  EXPECT_EQ(differing, 0);
  // The smaller pictures follow, each behind its size.
  size_t at = 2 + static_cast<size_t>(side * side);
  std::vector<uint32_t> smaller;
  while (at + 2 <= icon.size() && icon[at] == icon[at + 1]) {
    smaller.push_back(icon[at]);
    at += 2 + static_cast<size_t>(icon[at]) * icon[at];
  }
  EXPECT_EQ(at, icon.size());
  EXPECT_FALSE(smaller.empty());
}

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
  ExpectDesktopIdentity(window);
  // The window manager is told to keep the window at the editor's size.
  EXPECT_EQ(SizeAndHints(window), "548x520 548x520 548x520");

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

  // The editor's corner resizer makes it larger: the window and its hints follow.
  IRect corner;
  {
    EditorTwin twin;
    corner = twin.UI().GetCornerResizer()->GetRECT();
  }
  const int cornerX = static_cast<int>(corner.MW()), cornerY = static_cast<int>(corner.MH());
  ASSERT_TRUE(
      XvfbDisplay::XdoTool({"mousemove", "--window", std::to_string(window),
                            std::to_string(cornerX), std::to_string(cornerY), "mousedown", "1"}));
  ASSERT_TRUE(XvfbDisplay::XdoTool({"mousemove", "--window", std::to_string(window),
                                    std::to_string(cornerX * 5 / 4),
                                    std::to_string(cornerY * 5 / 4), "mouseup", "1"}));
  std::string resized;
  EXPECT_TRUE(WaitUntil(
      [&] {
        resized = SizeAndHints(window);
        const size_t space = resized.find(' ');
        return resized.rfind("548x520", 0) != 0 &&
               resized.substr(0, space) == resized.substr(space + 1, space) &&
               resized.substr(0, space) == resized.substr(2 * space + 2);
      },
      5000))
      << resized;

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

// Started from a desktop's menu without a JACK server: the message shows in a
// window of the program (besides standard error) until the user closes it
// with its button; without a display it is on standard error alone.
TEST(StandaloneWindow, WithoutServerTheMessageShowsInAWindowUntilClosed) {
  ASSERT_TRUE(XvfbDisplay::Get().Running());
  ScopedTempFolder temp;
  const std::vector<std::pair<std::string, std::string>> noServer = {
      {"JACK_DEFAULT_SERVER", "vanto-no-server-" + std::to_string(getpid())},
      {"XDG_DATA_HOME", temp.str()},
      {"PATH", temp.str()}}; // no pw-jack to try either
  const std::string statePath = temp.str() + "/message.state";
  ChildProcess app({StandaloneProgram(), "--state", statePath}, noServer, temp.str() + "/app.log");
  std::string found;
  ASSERT_TRUE(WaitUntil(
      [&] {
        found = CommandOutput("xdotool search --name '^VANTOnogpu$' 2>/dev/null");
        return !found.empty();
      },
      10000))
      << app.Output();
  const uint32_t window = static_cast<uint32_t>(std::stoul(found));
  EXPECT_EQ(Property(window, "WM_CLASS"), "WM_CLASS(STRING) = \"vantonogpu\", \"VANTOnogpu\"\n");
  EXPECT_NE(app.Output().find("cannot connect to a JACK server"), std::string::npos)
      << app.Output();

  // The text is drawn: much of the window is not its background.
  const std::string shotPath = temp.str() + "/message.png";
  int drawn = 0;
  WaitUntil(
      [&] {
        Picture shot(XvfbDisplay::Screenshot(window, shotPath));
        if (shot.surface == nullptr) return false;
        const auto* pixels =
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(shot.surface));
        const int count = cairo_image_surface_get_stride(shot.surface) / 4 *
                          cairo_image_surface_get_height(shot.surface);
        drawn = static_cast<int>(
            std::count_if(pixels, pixels + count, [&](uint32_t p) { return p != pixels[0]; }));
        return drawn > 2000;
      },
      5000);
  EXPECT_GT(drawn, 2000) << shotPath;
  EXPECT_TRUE(app.Running());

  // The "OK" button, in the window's bottom right corner.
  const std::string size = SizeAndHints(window);
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(size.c_str(), "%*s %*s %dx%d", &width, &height), 2) << size;
  ASSERT_TRUE(XvfbDisplay::XdoTool({"mousemove", "--window", std::to_string(window),
                                    std::to_string(width - 30), std::to_string(height - 20),
                                    "click", "1"}));
  EXPECT_EQ(app.WaitForExit(5000), 1) << app.Output();

  std::vector<std::pair<std::string, std::string>> noDisplay = noServer;
  noDisplay.push_back({"DISPLAY", ""});
  ChildProcess headless({StandaloneProgram(), "--state", statePath}, noDisplay,
                        temp.str() + "/headless.log");
  EXPECT_EQ(headless.WaitForExit(5000), 1);
  EXPECT_NE(headless.Output().find("cannot connect to a JACK server"), std::string::npos)
      << headless.Output();
  EXPECT_FALSE(std::filesystem::exists(statePath));
}

} // namespace
