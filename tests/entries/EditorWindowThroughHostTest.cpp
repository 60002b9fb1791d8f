// The editor of the built VST 3, VST 2.4 and CLAP deliverables in the command-line
// host's window mode on a virtual X server, acted on with xdotool as a user
// would: what the host is told, the parameters, and the window's picture
// after each step against the headless editor's picture of the same state.

#include "core/VANTOnogpu.h"
#include "entries/BuiltDeliverables.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "support/ResidentMemory.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"
#include "support/WindowModeLines.h"
#include "support/XvfbDisplay.h"
#include "tools/host/EditorSession.h"
#include "tools/host/OpenPlugin.h"
#include "tools/host/Render.h"
#include "tools/host/WindowMode.h"

#include <cairo.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Points of the editor (design units): the middles of the controls.
constexpr float kLfX = 87, kMfX = 273, kHfX = 459;
constexpr float kMuteY = 176, kSoloY = 274;
constexpr float kXOver2X = 227, kXOver2Y = 58;
constexpr float kVolumeX = 350, kVolumeY = 423;
constexpr float kDimValueX = 459, kDimValueY = 455;

// The output of a command run without a shell.
std::string Output(const std::vector<std::string>& args) {
  std::string command;
  for (const std::string& a : args) command += "'" + a + "' ";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

int OpenDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

class EditorWindowThroughHost : public ::testing::TestWithParam<Deliverable> {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(Path())) GTEST_SKIP() << Path() << " was not built";
    if (!XvfbDisplay::Get().Running()) GTEST_SKIP() << "no virtual X server";
  }
  void TearDown() override {
    session.reset();
    if (output) std::fclose(output);
    std::free(outputText);
  }

  std::string Path() const { return OutDir() + GetParam().relativePath; }
  bool IsClap() const { return std::string(GetParam().label) == kClap.label; }
  // VST 3 and VST 2.4 hosts pass the keys of their windows to the editor;
  // CLAP has no such call.
  bool HostPassesKeys() const { return !IsClap(); }
  std::string File(const std::string& name) const { return pictures.str() + "/" + name; }

  void Start(std::vector<std::string> settings, bool audio = false) {
    output = open_memstream(&outputText, &outputSize);
    WindowModeOptions options;
    options.plugin = Path();
    for (const std::string& s : settings) options.settings.push_back(ParseAssignment(s));
    options.audio = audio;
    session = std::make_unique<WindowModeSession>(options, output);
    Pump(300);
    // The window line alone: opening asks for no other size.
    const std::vector<std::string> opening = Said();
    ASSERT_EQ(opening.size(), 1u) << opening.back();
    EXPECT_EQ(opening[0].rfind("window ", 0), 0u);
    // The host's window holds the keyboard, as a window manager gives it.
    ASSERT_TRUE(WaitFor([this] { return FocusWindow() == session->Window().WindowId(); }));
  }

  // The editor's own window in the host's (with its size).
  struct Child {
    uint32_t id = 0;
    int width = 0, height = 0;
  };
  Child EditorChild() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    Child child;
    if (auto* tree =
            xcb_query_tree_reply(c, xcb_query_tree(c, session->Window().WindowId()), nullptr)) {
      if (xcb_query_tree_children_length(tree) == 1) child.id = xcb_query_tree_children(tree)[0];
      std::free(tree);
    }
    if (auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, child.id), nullptr)) {
      child.width = g->width;
      child.height = g->height;
      std::free(g);
    }
    xcb_disconnect(c);
    return child;
  }

  // The host's run loop for a while.
  void Pump(int ms = 150) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) session->RunOnce(5);
  }
  bool WaitFor(const std::function<bool()>& done) {
    return XvfbDisplay::WaitFor(done, [this] { session->RunOnce(5); });
  }

  // What the session printed since the last call, a line each.
  std::vector<std::string> Said() {
    std::fflush(output);
    std::vector<std::string> lines;
    std::istringstream text(std::string(outputText ? outputText : "", outputSize).substr(consumed));
    consumed = outputSize;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  Lines Told() { return EditLines(Said()); }

  float Scale() { return static_cast<float>(session->Window().Width()) / 548.0f; }
  std::string Window() { return std::to_string(session->Window().WindowId()); }
  std::vector<std::string> At(float x, float y) {
    return {"mousemove", "--window", Window(), std::to_string(static_cast<int>(x * Scale())),
            std::to_string(static_cast<int>(y * Scale()))};
  }
  bool Xdo(std::vector<std::string> args) {
    const bool ok = XvfbDisplay::XdoTool(std::move(args));
    Pump(250);
    return ok;
  }
  bool ClickAt(float x, float y, std::vector<std::string> click = {"click", "1"}) {
    std::vector<std::string> args = At(x, y);
    args.insert(args.end(), click.begin(), click.end());
    return Xdo(args);
  }
  std::string MouseLocation() {
    const std::string at = Output({"xdotool", "getmouselocation"});
    return at.substr(0, at.find(" screen"));
  }

  // The window's picture with the mouse outside (no hover, no tooltip)
  // against the headless editor's picture of the session's state, at the
  // window's scale or at the editor's exact scale when given.
  int DifferingFromHeadless(const std::string& step, float exactScale = 0.0f) {
    XvfbDisplay::XdoTool({"mousemove", "1590", "1190"});
    Pump(300);
    const float scale = exactScale > 0.0f ? exactScale : Scale();
    Surface shot(XvfbDisplay::Screenshot(session->Window().WindowId(), File(step + "-window.png")));
    std::unique_ptr<PluginHost> twin = OpenPlugin(Path());
    twin->RestoreState(session->Host().SaveState());
    const ChannelLayout layout = ChooseLayout(2, 0, 2);
    twin->Prepare(layout, 48000.0, 256);
    ProcessSilence(*twin, layout, 256);
    EditorEvent png;
    png.kind = EditorEvent::Kind::Png;
    png.text = File(step + "-headless.png");
    RunEditorSession(*twin, scale, {png});
    Surface headless(cairo_image_surface_create_from_png(png.text.c_str()));
    if (!shot.Valid() || !headless.Valid()) return -1;
    KeepShot(step, scale);
    return DifferingPixels(shot.surface, headless.surface);
  }
  // The pictures at 1.0 and 2.0 are kept for people to look at.
  void KeepShot(const std::string& step, float scale) {
    const char* folder = std::getenv("VANTO_EDITOR_SHOTS");
    if (folder == nullptr || (step != "start" && step != "scale2")) return;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(File(step + "-window.png"),
                               std::string(folder) + "/" + GetParam().shotName + "@" +
                                   (scale == 1.0f ? "1" : "2") + ".png",
                               std::filesystem::copy_options::overwrite_existing);
  }

  ScopedTempFolder dataFolder;
  ScopedEnvVar dataHome{"XDG_DATA_HOME", dataFolder.str()};
  ScopedTempFolder pictures;
  FILE* output = nullptr;
  char* outputText = nullptr;
  size_t outputSize = 0;
  size_t consumed = 0;
  std::unique_ptr<WindowModeSession> session;
};

TEST_P(EditorWindowThroughHost, AUsersClicksDragsWheelKeysMenuAndResizesReachTheHost) {
  IRect tooltipsItem, corner;
  double volumeNormalized = 0.0;
  {
    EditorTwin twin;
    corner = twin.UI().GetCornerResizer()->GetRECT();
    volumeNormalized = twin.plugin.GetParam(kParamOutputVolume)->NormalizeValue(0.0);
    twin.FindPluginMenuItem("Tooltips", tooltipsItem);
    ASSERT_FALSE(tooltipsItem.Empty());
  }
  Start({"LF Solo=On", "Enable Keyboard Control=On"});
  PluginHost& host = session->Host();
  const uint32_t hostWindow = session->Window().WindowId();
  ASSERT_EQ(session->Window().Width(), 548);
  ASSERT_EQ(session->Window().Height(), 520);
  const Child editorWindow = EditorChild();
  EXPECT_EQ(editorWindow.width, 548);
  EXPECT_EQ(editorWindow.height, 520);
  EXPECT_EQ(DifferingFromHeadless("start"), 0);

  // A click on the LF mute switch: one complete edit, and the keyboard stays
  // the host's.
  ASSERT_TRUE(ClickAt(kLfX, kMuteY));
  EXPECT_EQ(Told(), (Lines{"begin 9", "perform 9 1.000", "end 9"}));
  EXPECT_EQ(FocusWindow(), hostWindow);
  EXPECT_EQ(host.ParameterDisplay(kParamMuteFirst), "On");
  EXPECT_EQ(DifferingFromHeadless("mute"), 0);

  // Shift-click on the MF solo: it becomes the only solo, and the LF mute goes.
  ASSERT_TRUE(ClickAt(kMfX, kSoloY, {"keydown", "shift", "click", "1", "keyup", "shift"}));
  const Lines shiftClick = Told();
  EXPECT_EQ(shiftClick.front(), "begin 16");
  for (const char* edit : {"perform 16 1.000", "perform 9 0.000", "perform 14 0.000"})
    EXPECT_NE(std::find(shiftClick.begin(), shiftClick.end(), edit), shiftClick.end()) << edit;
  for (int p = kParamMuteFirst; p < kParamSoloFirst + 5; ++p)
    EXPECT_EQ(host.ParameterDisplay(p), p == kParamSoloFirst + 2 ? "On" : "Off") << p;
  EXPECT_EQ(DifferingFromHeadless("shift-solo"), 0);

  // A drag up on the second crossover knob: one gesture, the frequency rises,
  // the pointer is hidden meanwhile and comes back where the drag started.
  ASSERT_TRUE(Xdo(At(kXOver2X, kXOver2Y)));
  const std::string dragStart = MouseLocation();
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  for (int step = 0; step < 4; ++step) ASSERT_TRUE(Xdo({"mousemove_relative", "--", "0", "-10"}));
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  EXPECT_EQ(MouseLocation(), dragStart);
  const Lines drag = Told();
  ASSERT_GE(drag.size(), 3u);
  EXPECT_EQ(drag.front(), "begin 5");
  EXPECT_EQ(drag.back(), "end 5");
  for (size_t i = 1; i + 1 < drag.size(); ++i)
    EXPECT_EQ(drag[i].substr(0, 10), "perform 5 ") << drag[i];
  const double xover2 = std::atof(host.ParameterDisplay(kParamXOver2).c_str());
  EXPECT_GT(xover2, 700.0);
  EXPECT_LT(xover2, 2500.0);
  EXPECT_EQ(FocusWindow(), hostWindow);
  EXPECT_EQ(DifferingFromHeadless("drag"), 0);

  // The space bar over the editor is the host's: the editor does not use it.
  ASSERT_TRUE(Xdo(At(kMfX, kMuteY)));
  ASSERT_TRUE(Xdo({"key", "space"}));
  EXPECT_EQ(Told(), (Lines{"key space unused"}));

  // A wheel notch up over the volume knob.
  ASSERT_TRUE(ClickAt(kVolumeX, kVolumeY, {"click", "4"}));
  const Lines wheel = Told();
  ASSERT_EQ(wheel.size(), 3u);
  EXPECT_EQ(wheel[0], "begin 22");
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.6f", volumeNormalized + 0.01);
  EXPECT_EQ(wheel[1], "perform 22 " + std::string(expected).substr(0, 5));
  EXPECT_EQ(wheel[2], "end 22");
  EXPECT_EQ(DifferingFromHeadless("wheel"), 0);

  // A double click on the "Dim val" field opens the text entry, which holds
  // the keyboard; the typed value with Enter sets it and gives the keyboard back.
  ASSERT_TRUE(ClickAt(kDimValueX, kDimValueY, {"click", "--repeat", "2", "--delay", "80", "1"}));
  EXPECT_TRUE(Told().empty());
  EXPECT_EQ(FocusWindow(), editorWindow.id);
  ASSERT_TRUE(Xdo({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
                   "BackSpace", "BackSpace", "BackSpace"}));
  ASSERT_TRUE(Xdo({"type", "--", "-30"}));
  ASSERT_TRUE(Xdo({"key", "Return"}));
  const Lines typed = Told();
  ASSERT_EQ(typed.size(), 3u);
  EXPECT_EQ(typed[0], "begin 21");
  EXPECT_EQ(typed[1].substr(0, 11), "perform 21 ");
  EXPECT_EQ(typed[2], "end 21");
  EXPECT_EQ(host.ParameterDisplay(kParamDimDb).substr(0, 5), "-30.0");
  EXPECT_EQ(FocusWindow(), hostWindow);
  EXPECT_EQ(DifferingFromHeadless("dim-value"), 0);

  // With keyboard control on, q (passed on by the host) mutes the LF band; a
  // shortcut does not tell the host of the change. A CLAP host keeps it.
  ASSERT_TRUE(Xdo(At(kHfX, kSoloY)));
  ASSERT_TRUE(Xdo({"key", "q"}));
  EXPECT_EQ(Told(), (Lines{HostPassesKeys() ? "key q used" : "key q unused"}));
  EXPECT_EQ(host.ParameterDisplay(kParamMuteFirst), HostPassesKeys() ? "On" : "Off");
  EXPECT_EQ(DifferingFromHeadless("key-q"), 0);

  // The plug-in menu opens over the editor; its "Tooltips" turns them off.
  ASSERT_TRUE(ClickAt(kMenuX, kMenuY));
  EXPECT_GT(DifferingFromHeadless("menu"), 0);
  ASSERT_TRUE(ClickAt(tooltipsItem.MW(), tooltipsItem.MH()));
  EXPECT_EQ(Told(), (Lines{"begin 1", "perform 1 0.000", "end 1"}));
  EXPECT_EQ(host.ParameterDisplay(kParamTooltips), "Off");
  EXPECT_EQ(DifferingFromHeadless("tooltips-off"), 0);

  // A drag on the corner resizer to twice the size: the host is asked for
  // the window, and the editor fills it at scale 2.0. In scale mode the scale
  // follows the pointer's distance along the diagonal, so the pointer goes
  // to twice its start.
  const int cornerX = static_cast<int>(corner.MW()), cornerY = static_cast<int>(corner.MH());
  ASSERT_TRUE(Xdo(At(static_cast<float>(cornerX), static_cast<float>(cornerY))));
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  for (int step = 1; step <= 4; ++step)
    ASSERT_TRUE(
        Xdo({"mousemove", "--window", Window(), std::to_string(cornerX + cornerX * step / 4),
             std::to_string(cornerY + cornerY * step / 4)}));
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  Pump(300);
  EXPECT_EQ(LastResize(Told()), "resize 1096 1040");
  EXPECT_EQ(session->Window().Width(), 1096);
  EXPECT_EQ(session->Window().Height(), 1040);
  EXPECT_EQ(host.ParameterDisplay(kParamGuiScale), "2.00");
  EXPECT_EQ(DifferingFromHeadless("scale2"), 0);

  // A double click on it goes back to scale 1.0, and the host is asked again.
  ASSERT_TRUE(ClickAt(static_cast<float>(cornerX), static_cast<float>(cornerY),
                      {"click", "--repeat", "2", "--delay", "80", "1"}));
  Pump(300);
  EXPECT_EQ(LastResize(Told()), "resize 548 520");
  EXPECT_EQ(session->Window().Width(), 548);
  EXPECT_EQ(host.ParameterDisplay(kParamGuiScale), "1.00");
  EXPECT_EQ(DifferingFromHeadless("scale1"), 0);
}

// A double click on the plug-in menu's icon opens the menu over it and picks
// nothing (the URL opener is a recording stand-in on PATH, shown to work by
// "Open data folder ..."); the host's window resized by a window manager goes
// back to the editor's size and leaves the scale alone;
// one rescale by the corner resizer tells the host of one "GUI Scale" change.
TEST_P(EditorWindowThroughHost, MenuIconDoubleClickHostResizeAndOneRescale) {
  IRect dataFolderItem, corner;
  {
    EditorTwin twin;
    corner = twin.UI().GetCornerResizer()->GetRECT();
    twin.UI().OnMouseDown(kMenuX, kMenuY, {.L = true});
    twin.UI().OnMouseUp(kMenuX, kMenuY, {.L = true});
    IPopupMenuControl& popup = *twin.UI().GetPopupMenuControl();
    const IPopupMenu& menu = *popup.GetOpenMenu(0);
    for (int i = 0; i < menu.NItems(); ++i)
      if (menu.GetItem(i)->GetText() == "Open data folder ...")
        dataFolderItem = popup.GetItemRect(0, i);
    ASSERT_FALSE(dataFolderItem.Empty());
  }
  ScopedTempFolder bin;
  const std::string calls = bin.str() + "/calls";
  {
    std::ofstream opener(bin.str() + "/xdg-open");
    opener << "#!/bin/sh\necho \"$@\" >> '" << calls << "'\n";
  }
  std::filesystem::permissions(bin.str() + "/xdg-open", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  ScopedEnvVar pathVar("PATH", bin.str() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
  auto openedAddresses = [&] {
    std::ifstream in(calls);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };

  Start({});
  PluginHost& host = session->Host();
  ASSERT_TRUE(ClickAt(kMenuX, kMenuY));
  ASSERT_TRUE(ClickAt(dataFolderItem.MW(), dataFolderItem.MH()));
  ASSERT_TRUE(WaitFor([&] { return openedAddresses().size() == 1; }));
  EXPECT_EQ(openedAddresses()[0].rfind("file:///", 0), 0u) << openedAddresses()[0];

  ASSERT_TRUE(ClickAt(kMenuX, kMenuY, {"click", "--repeat", "2", "--delay", "80", "1"}));
  Pump(500);
  EXPECT_EQ(openedAddresses().size(), 1u);
  EXPECT_TRUE(Told().empty());
  EXPECT_GT(DifferingFromHeadless("menu-after-double-click"), 0); // the menu is open
  // Escape, passed on by the host, closes it; a click beside it does where
  // the host passes no keys.
  if (HostPassesKeys()) {
    ASSERT_TRUE(Xdo({"key", "Escape"}));
    EXPECT_EQ(Told(), (Lines{"key Escape used"}));
  } else {
    ASSERT_TRUE(ClickAt(kVolumeX, kVolumeY - 60.0f));
    EXPECT_TRUE(Told().empty());
  }
  EXPECT_EQ(DifferingFromHeadless("menu-closed"), 0);
  EXPECT_EQ(openedAddresses().size(), 1u);

  // A window manager makes the host's window 900 x 600.
  ASSERT_TRUE(Xdo({"windowsize", Window(), "900", "600"}));
  Pump(300);
  EXPECT_EQ(session->Window().Width(), 548);
  EXPECT_EQ(session->Window().Height(), 520);
  EXPECT_EQ(host.ParameterDisplay(kParamGuiScale), "1.00");
  EXPECT_TRUE(Told().empty());
  EXPECT_EQ(DifferingFromHeadless("host-resize"), 0);

  // The corner resizer, in one step, to a scale whose window size the host
  // gives back rounded.
  const int cornerX = static_cast<int>(corner.MW()), cornerY = static_cast<int>(corner.MH());
  const int toX = cornerX * 115 / 100, toY = cornerY * 115 / 100;
  // As the resizer computes it: the pointer's distance along the diagonal.
  const float dragged = static_cast<float>(toX + toY) / static_cast<float>(cornerX + cornerY);
  ASSERT_TRUE(Xdo(At(static_cast<float>(cornerX), static_cast<float>(cornerY))));
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  ASSERT_TRUE(Xdo({"mousemove", "--window", Window(), std::to_string(toX), std::to_string(toY)}));
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  Pump(300);
  const Lines rescale = Told();
  EXPECT_EQ(std::count_if(rescale.begin(), rescale.end(),
                          [](const std::string& l) { return l.rfind("perform 0 ", 0) == 0; }),
            1)
      << ::testing::PrintToString(rescale);
  EXPECT_EQ(std::count_if(rescale.begin(), rescale.end(),
                          [](const std::string& l) { return l.rfind("resize ", 0) == 0; }),
            1)
      << ::testing::PrintToString(rescale);
  const std::string scale = host.ParameterDisplay(kParamGuiScale);
  EXPECT_NE(scale, "1.00");
  EXPECT_EQ(session->Window().Width(), EditorChild().width);
  EXPECT_EQ(session->Window().Height(), EditorChild().height);
  EXPECT_EQ(DifferingFromHeadless("odd-scale", dragged), 0);
}

// Closing and opening the editor while audio runs on another thread, with
// the host sending the editor's edits back to the processor there: nothing
// is left behind (display connections are descriptors; ASan finds the rest).
TEST_P(EditorWindowThroughHost, OpeningAndClosingWhileAudioRunsLeavesNothingBehind) {
  Start({}, true);
  const int descriptors = OpenDescriptors();
  const int blocksBefore = session->ProcessedBlocks();
  for (int i = 0; i < 100; ++i) {
    session->CloseEditor();
    ASSERT_FALSE(session->EditorOpen());
    session->OpenEditor();
    ASSERT_TRUE(session->EditorOpen()) << i;
    session->RunOnce(0);
  }
  Pump(200);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  // The re-opened editor still works, and the audio went on meanwhile.
  Said();
  ASSERT_TRUE(ClickAt(kLfX, kSoloY));
  EXPECT_EQ(Told(), (Lines{"begin 14", "perform 14 1.000", "end 14"}));
  EXPECT_TRUE(WaitFor([&] { return session->ProcessedBlocks() > blocksBefore + 10; }));
}

// A host that closes and re-opens the editor 200 times, letting each one draw:
// the resident memory stays within 10 MB of what it was after the first open,
// since a re-open reuses what the first one decoded.
TEST_P(EditorWindowThroughHost, ReopeningTheEditorKeepsTheResidentMemoryFlat) {
  constexpr int kCycles = 200;
  Start({});
  const long afterFirstOpen = ResidentKb();
  ASSERT_GT(afterFirstOpen, 0);
  for (int i = 0; i < kCycles; ++i) {
    session->CloseEditor();
    session->OpenEditor();
    ASSERT_TRUE(session->EditorOpen()) << i;
    Pump(50); // the window maps and the editor draws
  }
  Pump(200);
  const long afterCycles = ResidentKb();
  // The last editor still works.
  Said();
  ASSERT_TRUE(ClickAt(kLfX, kSoloY));
  EXPECT_EQ(Told(), (Lines{"begin 14", "perform 14 1.000", "end 14"}));
  ExpectReopeningKeptTheMemoryFlat(afterFirstOpen, afterCycles, kCycles);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, EditorWindowThroughHost,
                         ::testing::Values(kVst3, kVst2, kClap), DeliverableCaseName);

} // namespace
