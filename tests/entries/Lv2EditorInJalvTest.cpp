// The LV2 bundle's editor in Debian's jalv.gtk3, a real LV2 host, on a virtual
// X server and a JACK server of the test's own: the editor embedded in jalv's
// window shows what the headless editor shows, and a click on a mute switch
// changes the host's port (read back from the state jalv saves when asked
// through its menu, as a user would).

#include "BuiltDeliverables.h"
#include "support/ChildProcess.h"
#include "support/ScopedTempFolder.h"
#include "support/XvfbDisplay.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kPluginUri = "https://www.marlowtone.example/plugins/VANTOnogpu";
constexpr int kWidth = 548, kHeight = 520;
// The middle of the "LF" mute switch, in editor coordinates.
constexpr int kLfMuteX = 87, kLfMuteY = 176;

// The deepest window of the editor's size below a window: the plug-in's own,
// inside the host's socket (which has the same size).
uint32_t EditorWindowBelow(xcb_connection_t* c, uint32_t window) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
  if (tree == nullptr) return 0;
  uint32_t found = 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree) && found == 0; ++i) {
    found = EditorWindowBelow(c, children[i]);
    if (found != 0) break;
    xcb_get_geometry_reply_t* g =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
    if (g != nullptr && g->width == kWidth && g->height == kHeight) found = children[i];
    std::free(g);
  }
  std::free(tree);
  return found;
}

class Lv2EditorInJalv : public ::testing::Test {
protected:
  void SetUp() override {
    if (kSanitizedBuild) GTEST_SKIP() << "jalv cannot load a sanitized plug-in";
    bundle = OutDir() + "/VANTOnogpu.lv2";
    ASSERT_TRUE(std::filesystem::exists(bundle + "/VANTOnogpu_ui.so")) << bundle;
    ASSERT_TRUE(XvfbDisplay::Get().Running()) << "no virtual X server";
    std::filesystem::create_directory_symlink(bundle, lv2Path.path() / "VANTOnogpu.lv2");
    jack = std::make_unique<ChildProcess>(
        std::vector<std::string>{"jackd", "--no-realtime", "--name", jackName, "-d", "dummy", "-r",
                                 "48000", "-p", "512"},
        std::vector<std::pair<std::string, std::string>>{}, work.str() + "/jackd.log", true);
    ASSERT_EQ(
        RunAndCapture({"jack_wait", "--server", jackName, "--wait", "--timeout", "10"}).status, 0)
        << jack->Output();
  }
  void TearDown() override {
    if (jalv) {
      jalv->Signal(SIGTERM);
      jalv->WaitForExit(5000);
    }
    if (jack) {
      jack->Signal(SIGTERM);
      jack->WaitForExit(5000);
    }
  }

  // The headless editor's picture of the VST 3 deliverable with these settings.
  std::string Headless(const std::string& name, const std::vector<std::string>& settings) {
    const std::string png = work.str() + "/" + name + "-headless.png";
    std::vector<std::string> args = {OutDir() + "/vanto-host",
                                     "editor",
                                     OutDir() + "/VANTOnogpu.vst3",
                                     "--scale",
                                     "1",
                                     "--png",
                                     png};
    for (const std::string& s : settings) args.insert(args.end(), {"--set", s});
    const CapturedRun run = RunAndCapture(args, {{"XDG_DATA_HOME", data.str()}});
    EXPECT_EQ(run.status, 0) << run.output;
    return png;
  }
  // Pixels of the editor's window that differ from the headless picture,
  // with the mouse away from it (no hover, no tooltip).
  int DifferingFromHeadless(const std::string& name, const std::vector<std::string>& settings) {
    XvfbDisplay::XdoTool({"mousemove", "1590", "1190"});
    usleep(400000);
    const std::string shot = work.str() + "/" + name + "-jalv.png";
    Surface window(XvfbDisplay::Screenshot(editor, shot));
    Surface headless(cairo_image_surface_create_from_png(Headless(name, settings).c_str()));
    if (window.surface == nullptr || cairo_surface_status(headless.surface) != CAIRO_STATUS_SUCCESS)
      return -1;
    if (const char* folder = std::getenv("VANTO_EDITOR_SHOTS"); folder && name == "start") {
      std::filesystem::create_directories(folder);
      XvfbDisplay::Run({"import", "-window", std::to_string(toplevel),
                        std::string("png:") + folder + "/jalv-lv2@1.png"});
    }
    return DifferingPixels(window.surface, headless.surface);
  }

  ScopedTempFolder lv2Path;
  ScopedTempFolder data;
  ScopedTempFolder work;
  std::string bundle;
  const std::string jackName = "vanto-lv2-" + std::to_string(getpid());
  std::unique_ptr<ChildProcess> jack;
  std::unique_ptr<ChildProcess> jalv;
  uint32_t toplevel = 0;
  uint32_t editor = 0;
};

TEST_F(Lv2EditorInJalv, ShowsTheEditorAndAClickOnAMuteSwitchChangesThePort) {
  jalv = std::make_unique<ChildProcess>(
      std::vector<std::string>{"jalv.gtk3", kPluginUri},
      std::vector<std::pair<std::string, std::string>>{{"LV2_PATH", lv2Path.str()},
                                                       {"XDG_DATA_HOME", data.str()},
                                                       {"JACK_DEFAULT_SERVER", jackName}},
      work.str() + "/jalv.log");

  // jalv's window, named after the plug-in, and the editor inside it.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(connection));
  const bool shown = WaitUntil(
      [&] {
        const CapturedRun found =
            RunAndCapture({"xdotool", "search", "--onlyvisible", "--name", "^VANTOnogpu$"});
        toplevel = found.status == 0 ? static_cast<uint32_t>(std::stoul(found.output)) : 0;
        editor = toplevel ? EditorWindowBelow(connection, toplevel) : 0;
        return editor != 0;
      },
      15000);
  xcb_disconnect(connection);
  ASSERT_TRUE(shown) << jalv->Output();
  usleep(1000000); // the first frames and the host's port values
  EXPECT_EQ(DifferingFromHeadless("start", {}), 0);

  ASSERT_TRUE(
      XvfbDisplay::XdoTool({"mousemove", "--window", std::to_string(editor),
                            std::to_string(kLfMuteX), std::to_string(kLfMuteY), "click", "1"}));
  usleep(500000);
  EXPECT_EQ(DifferingFromHeadless("lf-mute", {"LF Mute=On"}), 0);

  // File > Save (Ctrl+S) into a folder: jalv writes its ports and the
  // plug-in's state there.
  const std::string saved = work.str() + "/saved";
  ASSERT_TRUE(XvfbDisplay::XdoTool({"windowfocus", "--sync", std::to_string(toplevel)}));
  ASSERT_TRUE(XvfbDisplay::XdoTool({"key", "ctrl+s"}));
  uint32_t dialog = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const CapturedRun found =
            RunAndCapture({"xdotool", "search", "--onlyvisible", "--name", "^Save State$"});
        dialog = found.status == 0 ? static_cast<uint32_t>(std::stoul(found.output)) : 0;
        return dialog != 0;
      },
      10000))
      << jalv->Output();
  ASSERT_TRUE(XvfbDisplay::XdoTool({"windowfocus", "--sync", std::to_string(dialog)}));
  ASSERT_TRUE(XvfbDisplay::XdoTool({"type", "--delay", "20", saved}));
  usleep(300000);
  ASSERT_TRUE(XvfbDisplay::XdoTool({"key", "Return"}));
  const std::string stateFile = saved + "/state.ttl";
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(stateFile); }, 10000))
      << jalv->Output();
  usleep(300000);
  std::ifstream file(stateFile);
  const std::string state((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto portValue = [&state](const std::string& symbol) {
    const size_t at = state.find("lv2:symbol \"" + symbol + "\"");
    if (at == std::string::npos) return std::string("missing");
    const size_t value = state.find("pset:value ", at);
    return state.substr(value + 11, state.find_first_of(" \n", value + 11) - (value + 11));
  };
  EXPECT_EQ(portValue("lf_mute"), "1.0") << state;
  EXPECT_EQ(portValue("lmf_mute"), "0.0");
  EXPECT_EQ(portValue("xover2_freq"), "700.0");
  // The plug-in's own state went with it.
  EXPECT_NE(state.find("<https://www.marlowtone.example/plugins/VANTOnogpu#state>"),
            std::string::npos);
}

} // namespace
