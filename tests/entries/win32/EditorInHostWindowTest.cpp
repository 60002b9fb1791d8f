// The editor of the built Windows VST 3, VST 2.4 and CLAP deliverables in the
// command-line host's window mode (a Win32 top-level window, as a Windows DAW
// makes it), driven by the window messages a user's mouse and keyboard send:
// what the host is told, where the keyboard is, and the window's picture
// against the headless editor's picture of the same state. Needs a display
// (Wine on a virtual X server); skipped without one.

#include "core/VANTOnogpu.h"
#include "entries/BuiltDeliverables.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "support/Pictures.h"
#include "support/ScopedDataHome.h"
#include "support/ScopedTempFolder.h"
#include "support/WindowModeLines.h"
#include "tools/host/EditorSession.h"
#include "tools/host/OpenPlugin.h"
#include "tools/host/Render.h"
#include "tools/host/WindowMode.h"

#include <gtest/gtest.h>
#include <psapi.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const Deliverable kWinVst3{"Vst3", "/VANTOnogpu.vst3"};
const Deliverable kWinVst2{"Vst2", "/VANTOnogpu-vst2.dll"};
const Deliverable kWinClap{"Clap", "/VANTOnogpu.clap"};

// Points of the editor (design units): the middles of the controls.
constexpr float kLfX = 87, kMuteY = 176, kSoloY = 274;
constexpr float kXOver2X = 227, kXOver2Y = 58;
constexpr float kDimValueX = 459, kDimValueY = 455;
constexpr float kVolumeX = 350, kVolumeY = 423;

bool HaveDisplay() {
  const HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  if (probe == nullptr) return false;
  DestroyWindow(probe);
  return true;
}

// The pixels of a window's inside, as it shows them.
cairo_surface_t* WindowPicture(HWND window) {
  RECT inside{};
  GetClientRect(window, &inside);
  const int w = inside.right, h = inside.bottom;
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h; // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  GdiFlush();
  cairo_surface_flush(picture);
  for (int y = 0; y < h; ++y)
    std::memcpy(cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture),
                static_cast<const unsigned char*>(bits) + static_cast<size_t>(y) * w * 4,
                static_cast<size_t>(w) * 4);
  cairo_surface_mark_dirty(picture);
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return picture;
}

size_t ResidentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)
             ? counters.WorkingSetSize
             : 0;
}

class EditorInHostWindow : public ::testing::TestWithParam<Deliverable> {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(Path())) GTEST_SKIP() << Path() << " was not built";
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    session.reset();
    if (output) std::fclose(output);
  }

  std::string Path() const { return OutDir() + GetParam().relativePath; }
  bool HostPassesKeys() const { return std::string(GetParam().label) != kWinClap.label; }

  void Start(std::vector<std::string> settings) {
    output = std::fopen((pictures.str() + "/said.txt").c_str(), "w+b");
    ASSERT_NE(output, nullptr);
    WindowModeOptions options;
    options.plugin = Path();
    for (const std::string& s : settings) options.settings.push_back(ParseAssignment(s));
    session = std::make_unique<WindowModeSession>(options, output);
    Pump(300);
    const Lines opening = Said();
    ASSERT_EQ(opening.size(), 1u) << opening.back();
    EXPECT_EQ(opening[0].rfind("window ", 0), 0u);
    host = session->Window().Handle();
    editor = GetWindow(host, GW_CHILD);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(GetFocus(), host);
  }

  void Pump(int ms = 150) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) session->RunOnce(5);
  }

  // What the session printed since the last call, a line each.
  Lines Said() {
    std::fflush(output);
    std::fseek(output, static_cast<long>(consumed), SEEK_SET);
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, output)) text.append(buffer, n);
    consumed += text.size();
    std::fseek(output, 0, SEEK_END);
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  Lines Told() { return EditLines(Said()); }

  float Scale() const { return static_cast<float>(session->Window().Width()) / 548.0f; }
  LPARAM At(float x, float y) const {
    return MAKELPARAM(static_cast<int>(x * Scale()), static_cast<int>(y * Scale()));
  }
  // A message to the editor's window, as the mouse sends it.
  void Mouse(UINT message, WPARAM keys, LPARAM at) { PostMessageW(editor, message, keys, at); }
  void Click(float x, float y, bool twice = false) {
    Mouse(WM_MOUSEMOVE, 0, At(x, y));
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
      Mouse(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
      Mouse(WM_LBUTTONUP, 0, At(x, y));
    }
    Pump(250);
  }
  // A key as the keyboard sends it to the window with the focus: the key
  // message (the loop translates it into its character) and its release.
  void Key(UINT virtualKey) {
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, virtualKey, 1);
    PostMessageW(focus, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
    Pump(50);
  }

  // The window's picture against the headless editor's of the session's state.
  int DifferingFromHeadless(const std::string& step) {
    Mouse(WM_MOUSELEAVE, 0, 0); // no hover, no tooltip
    Pump(300);
    Surface shot(WindowPicture(editor));
    cairo_surface_write_to_png(shot.surface, (pictures.str() + "/" + step + "-window.png").c_str());
    std::unique_ptr<PluginHost> twin = OpenPlugin(Path());
    twin->RestoreState(session->Host().SaveState());
    const ChannelLayout layout = ChooseLayout(2, 0, 2);
    twin->Prepare(layout, 48000.0, 256);
    ProcessSilence(*twin, layout, 256);
    EditorEvent png;
    png.kind = EditorEvent::Kind::Png;
    png.text = pictures.str() + "/" + step + "-headless.png";
    RunEditorSession(*twin, Scale(), {png});
    Surface headless(cairo_image_surface_create_from_png(png.text.c_str()));
    if (!shot.Valid() || !headless.Valid()) return -1;
    return DifferingPixels(shot.surface, headless.surface);
  }

  ScopedDataHome dataHome;
  ScopedTempFolder pictures;
  FILE* output = nullptr;
  size_t consumed = 0;
  std::unique_ptr<WindowModeSession> session;
  HWND host = nullptr;
  HWND editor = nullptr;
};

TEST_P(EditorInHostWindow,
       ClicksDragsTheWheelTypedValuesKeysTheResizerAndTheMenuScaleReachTheHost) {
  IRect corner, resetScaleItem;
  double volumeNormalized = 0.0;
  {
    EditorTwin twin;
    corner = twin.UI().GetCornerResizer()->GetRECT();
    volumeNormalized = twin.plugin.GetParam(kParamOutputVolume)->NormalizeValue(0.0);
    twin.FindPluginMenuItem("Reset GUI scale", resetScaleItem);
    ASSERT_FALSE(resetScaleItem.Empty());
  }
  Start({"LF Solo=On", "Enable Keyboard Control=On"});
  PluginHost& plugin = session->Host();
  RECT inside{};
  GetClientRect(editor, &inside);
  EXPECT_EQ(inside.right, 548);
  EXPECT_EQ(inside.bottom, 520);
  EXPECT_EQ(DifferingFromHeadless("start"), 0);

  // A click on the LF mute switch: one complete edit; the keyboard stays the host's.
  Click(kLfX, kMuteY);
  EXPECT_EQ(Told(), (Lines{"begin 9", "perform 9 1.000", "end 9"}));
  EXPECT_EQ(GetFocus(), host);
  EXPECT_EQ(plugin.ParameterDisplay(kParamMuteFirst), "On");
  EXPECT_EQ(DifferingFromHeadless("mute"), 0);

  // A drag up on the second crossover knob, out of the window at the end: the
  // editor holds the mouse meanwhile; one gesture, and the frequency rises.
  Mouse(WM_MOUSEMOVE, 0, At(kXOver2X, kXOver2Y));
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, At(kXOver2X, kXOver2Y));
  Pump(50);
  EXPECT_EQ(GetCapture(), editor);
  for (int step = 1; step <= 8; ++step)
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<int>(kXOver2X), kXOver2Y - 10 * step));
  Mouse(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<int>(kXOver2X), kXOver2Y - 80));
  Pump(250);
  EXPECT_EQ(GetCapture(), nullptr);
  const Lines drag = Told();
  ASSERT_GE(drag.size(), 3u);
  EXPECT_EQ(drag.front(), "begin 5");
  EXPECT_EQ(drag.back(), "end 5");
  for (size_t i = 1; i + 1 < drag.size(); ++i) EXPECT_EQ(drag[i].substr(0, 10), "perform 5 ");
  EXPECT_GT(std::atof(plugin.ParameterDisplay(kParamXOver2).c_str()), 700.0);
  EXPECT_EQ(GetFocus(), host);
  EXPECT_EQ(DifferingFromHeadless("drag"), 0);

  // A wheel notch up over the volume knob (the wheel's message carries
  // screen coordinates).
  POINT overVolume{static_cast<LONG>(kVolumeX), static_cast<LONG>(kVolumeY)};
  ClientToScreen(editor, &overVolume);
  Mouse(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(overVolume.x, overVolume.y));
  Pump(250);
  char wheelValue[32];
  std::snprintf(wheelValue, sizeof wheelValue, "%.6f", volumeNormalized + 0.01);
  EXPECT_EQ(Told(),
            (Lines{"begin 22", "perform 22 " + std::string(wheelValue).substr(0, 5), "end 22"}));
  EXPECT_EQ(DifferingFromHeadless("wheel"), 0);

  // A double click on the "Dim val" field opens the text entry, which takes
  // the keyboard; the value typed with Enter sets it and gives the keyboard back.
  Click(kDimValueX, kDimValueY, true);
  EXPECT_TRUE(Told().empty());
  EXPECT_EQ(GetFocus(), editor);
  Key(VK_END);
  for (int i = 0; i < 8; ++i) Key(VK_BACK);
  Key(VK_OEM_MINUS);
  Key('3');
  Key('0');
  Key(VK_RETURN);
  Pump(150);
  const Lines typed = Told();
  ASSERT_EQ(typed.size(), 3u) << ::testing::PrintToString(typed);
  EXPECT_EQ(typed[0], "begin 21");
  EXPECT_EQ(typed[2], "end 21");
  EXPECT_EQ(plugin.ParameterDisplay(kParamDimDb).substr(0, 5), "-30.0");
  EXPECT_EQ(GetFocus(), host);
  EXPECT_EQ(DifferingFromHeadless("dim-value"), 0);

  // With keyboard control on, q in the host's window mutes the LF band where
  // the host passes keys to the editor (VST 3, VST 2.4); a CLAP host keeps it.
  Key('Q');
  EXPECT_EQ(Told(), (Lines{HostPassesKeys() ? "key q used" : "key q unused"}));
  EXPECT_EQ(plugin.ParameterDisplay(kParamMuteFirst), HostPassesKeys() ? "Off" : "On");

  // A drag on the corner resizer to twice the size: the host is asked for the
  // window, and the editor fills it at scale 2.0.
  const int cornerX = static_cast<int>(corner.MW()), cornerY = static_cast<int>(corner.MH());
  Mouse(WM_MOUSEMOVE, 0, MAKELPARAM(cornerX, cornerY));
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cornerX, cornerY));
  for (int step = 1; step <= 4; ++step)
    Mouse(WM_MOUSEMOVE, MK_LBUTTON,
          MAKELPARAM(cornerX + cornerX * step / 4, cornerY + cornerY * step / 4));
  Mouse(WM_LBUTTONUP, 0, MAKELPARAM(2 * cornerX, 2 * cornerY));
  Pump(400);
  EXPECT_EQ(LastResize(Told()), "resize 1096 1040");
  EXPECT_EQ(session->Window().Width(), 1096);
  EXPECT_EQ(session->Window().Height(), 1040);
  GetClientRect(editor, &inside);
  EXPECT_EQ(inside.right, 1096);
  EXPECT_EQ(inside.bottom, 1040);
  EXPECT_EQ(plugin.ParameterDisplay(kParamGuiScale), "2.00");
  EXPECT_EQ(DifferingFromHeadless("scale2"), 0);

  // The plug-in menu's "Reset GUI scale" asks the host for the window at 1.0.
  Click(kMenuX, kMenuY);
  Click(resetScaleItem.MW(), resetScaleItem.MH());
  Pump(300);
  EXPECT_EQ(LastResize(Told()), "resize 548 520");
  EXPECT_EQ(session->Window().Width(), 548);
  EXPECT_EQ(session->Window().Height(), 520);
  EXPECT_EQ(plugin.ParameterDisplay(kParamGuiScale), "1.00");
  EXPECT_EQ(DifferingFromHeadless("scale1"), 0);
}

// A host that closes and re-opens the editor 200 times, letting each one draw:
// the resident memory stays within 10 MB of what it was after the first
// open, and no window or window class is left behind.
TEST_P(EditorInHostWindow, ReopeningTheEditorKeepsTheResidentMemoryFlat) {
  constexpr int kCycles = 200;
  Start({});
  Pump(200);
  const size_t afterFirstOpen = ResidentBytes();
  ASSERT_GT(afterFirstOpen, 0u);
  for (int i = 0; i < kCycles; ++i) {
    session->CloseEditor();
    ASSERT_EQ(GetWindow(host, GW_CHILD), nullptr) << i;
    session->OpenEditor();
    ASSERT_TRUE(session->EditorOpen()) << i;
    Pump(20); // the editor draws
  }
  Pump(200);
  const size_t afterCycles = ResidentBytes();
  std::printf("resident memory after the first open %zu kB, after %d re-opens %zu kB\n",
              afterFirstOpen / 1024, kCycles, afterCycles / 1024);
  EXPECT_LT(afterCycles, afterFirstOpen + 10u * 1024u * 1024u);
  // The re-opened editor still works.
  editor = GetWindow(host, GW_CHILD);
  Said();
  Click(kLfX, kSoloY);
  EXPECT_EQ(Told(), (Lines{"begin 14", "perform 14 1.000", "end 14"}));
}

INSTANTIATE_TEST_SUITE_P(Deliverables, EditorInHostWindow,
                         ::testing::Values(kWinVst3, kWinVst2, kWinClap), DeliverableCaseName);

} // namespace
