// The editor of the built VST 3 and VST 2.4 deliverables, driven through the
// command-line host's code and our framework's headless-editor extension:
// clicks, Shift-clicks, drags, the wheel, keys and the plug-in menu at the
// positions of the rendered editor, what the host is told, what the audio
// does, and the pictures themselves.

#include "core/VANTOnogpu.h"
#include "entries/BuiltDeliverables.h"
#include "framework/vst2/Vst2HeadlessEditor.h"
#include "framework/vst2/VstEffectOpcodes.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"
#include "tools/host/EditorSession.h"
#include "tools/host/LevelMeter.h"
#include "tools/host/OpenPlugin.h"
#include "tools/host/ParameterAssignment.h"
#include "tools/host/Render.h"
#include "tools/host/TestSignal.h"
#include "tools/host/Vst2Host.h"

#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A passed tone measures about kToneDb on the left output; a blocked one must lie at least
// kBlockedBelowDb under it, below -35 dB.
constexpr double kRate = 48000.0;
constexpr double kToneDb = -20.0;
constexpr double kBlockedBelowDb = 15.0;

// Points of the editor (design units): the middles of the controls.
constexpr float kSoloY = 274;
// The switch columns of the LF, MF and HF bands; the solo switches share the row kSoloY.
constexpr float kLfX = 87, kMfX = 273, kHfX = 459;
constexpr float kXOver2X = 227, kXOver2Y = 58;
// Left, top, right and bottom of the value field under the second crossover knob, compared between
// pictures.
constexpr IRect kXOver2Field{197, 99, 257, 119};
constexpr float kVolumeX = 350, kVolumeY = 423;

// The other builders reuse Click for the position and modifiers and then change the kind, so
// drags, wheels and moves start where they point.
EditorEvent Click(float x, float y, uint32_t modifiers = 0) {
  EditorEvent e;
  e.kind = EditorEvent::Kind::Click;
  e.x = x;
  e.y = y;
  e.modifiers = modifiers;
  return e;
}
EditorEvent Drag(float x, float y, float dx, float dy) {
  EditorEvent e = Click(x, y);
  e.kind = EditorEvent::Kind::Drag;
  e.dx = dx;
  e.dy = dy;
  return e;
}
EditorEvent Wheel(float x, float y, int notches) {
  EditorEvent e = Click(x, y);
  e.kind = EditorEvent::Kind::Wheel;
  e.notches = notches;
  return e;
}
EditorEvent Move(float x, float y) {
  EditorEvent e = Click(x, y);
  e.kind = EditorEvent::Kind::Move;
  return e;
}
EditorEvent Key(const char* text) {
  EditorEvent e;
  e.kind = EditorEvent::Kind::Key;
  e.text = text;
  return e;
}
// Lets editor time pass; the tooltip tests wait 600 ms for the tip to appear.
EditorEvent Idle(int milliseconds) {
  EditorEvent e;
  e.kind = EditorEvent::Kind::Idle;
  e.milliseconds = milliseconds;
  return e;
}
// Asks the session to write the editor as it stands to a PNG at that path.
EditorEvent Png(const std::string& path) {
  EditorEvent e;
  e.kind = EditorEvent::Kind::Png;
  e.text = path;
  return e;
}

// A PNG file's pixels.
class Picture {
public:
  // Loading can fail; Valid reports it, and the pixel readers assume it passed.
  explicit Picture(const std::string& path)
      : surface(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(surface); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool Valid() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface); }
  int Height() const { return cairo_image_surface_get_height(surface); }
  // Flushes first so the pixel data is current, then reads one 32-bit pixel; x and y must lie
  // inside the picture.
  uint32_t At(int x, int y) const {
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  // Whether a region (design units at the given scale) has the same pixels.
  bool SameRegion(const Picture& other, const IRect& r, float scale = 1.0f) const {
    // Design units are scaled and truncated to pixels: kXOver2Field at 2.0 covers x 394 to 513 and
    // y 198 to 237. The other picture must be at least as large.
    for (int y = static_cast<int>(r.T * scale); y < static_cast<int>(r.B * scale); ++y)
      for (int x = static_cast<int>(r.L * scale); x < static_cast<int>(r.R * scale); ++x)
        if (At(x, y) != other.At(x, y)) return false;
    return true;
  }
  // Sizes are compared first, so the whole-picture region never reads past the other picture.
  bool SameAs(const Picture& other) const {
    return Width() == other.Width() && Height() == other.Height() &&
           SameRegion(other,
                      IRect(0, 0, static_cast<float>(Width()), static_cast<float>(Height())));
  }

private:
  cairo_surface_t* surface;
};

// Runs once per deliverable, VST 3 and VST 2.4, as the instantiation at the end lists them.
class EditorThroughHost : public ::testing::TestWithParam<Deliverable> {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(Path())) GTEST_SKIP() << Path() << " was not built";
  }
  std::string Path() const { return OutDir() + GetParam().relativePath; }
  std::string File(const std::string& name) const { return pictures.str() + "/" + name; }

  // Loads the deliverable, applies the settings and lets them reach the
  // processor, as the host's editor command does.
  std::unique_ptr<PluginHost> Load(const std::vector<std::string>& settings = {}) {
    // The silent block carries the applied settings to the processor, and taking the told changes
    // afterwards drops those made while loading, so a test sees only what its editor session
    // tells.
    std::unique_ptr<PluginHost> host = OpenPlugin(Path());
    std::vector<ParameterAssignment> assignments;
    for (const std::string& s : settings) assignments.push_back(ParseAssignment(s));
    ApplyAssignments(*host, assignments);
    const ChannelLayout layout = ChooseLayout(2, 0, 2);
    host->Prepare(layout, kRate, 256);
    ProcessSilence(*host, layout, 256);
    host->TakeToldChanges();
    return host;
  }

  // The levels of the five tones on the left output.
  std::vector<double> ToneLevels(PluginHost& host) {
    // Built once and shared by every call.
    static const AudioBuffer signal = TestSignal::Generate(kRate, 0.5);
    const std::vector<double> tones(TestSignal::kToneHz.begin(), TestSignal::kToneHz.end());
    const AudioBuffer out = Render(host, signal, nullptr, 2, 256);
    // Row 0 is the left output, with one level per tone in the order of TestSignal::kToneHz.
    return MeasureLevels(out, tones, 0.2)[0].toneDb;
  }

  // Declared before dataHome, so the folder exists when the variable points at it and outlives it.
  ScopedTempFolder dataFolder;
  ScopedEnvVar dataHome{"XDG_DATA_HOME", dataFolder.str()};
  ScopedTempFolder pictures;
};

// Drains the host's told changes, so a second call sees only what came after the first.
std::vector<std::pair<int, double>> Told(PluginHost& host) {
  std::vector<std::pair<int, double>> told;
  for (const ToldChange& c : host.TakeToldChanges()) told.emplace_back(c.index, c.normalized);
  return told;
}

TEST_P(EditorThroughHost, AClickOnTheLfSoloSwitchSolosTheBand) {
  std::unique_ptr<PluginHost> host = Load();
  RunEditorSession(*host, 1.0f,
                   {Png(File("before.png")), Click(kLfX, kSoloY), Png(File("after.png"))});
  // One change, the LF solo switched fully on.
  EXPECT_EQ(Told(*host), (std::vector<std::pair<int, double>>{{kParamSoloFirst, 1.0}}));
  EXPECT_EQ(host->ParameterDisplay(kParamSoloFirst), "On");
  // The switch lights up.
  Picture before(File("before.png")), after(File("after.png"));
  ASSERT_TRUE(before.Valid() && after.Valid());
  // The LF switch's area changed and the rest of the solo row did not.
  EXPECT_FALSE(after.SameRegion(before, IRect(43, 230, 131, 318)));
  EXPECT_TRUE(after.SameRegion(before, IRect(136, 230, 503, 318)));
  // Only the LF tone is left.
  const std::vector<double> levels = ToneLevels(*host);
  EXPECT_NEAR(levels[0], kToneDb, 2.0);
  // Every tone after the first is blocked.
  for (size_t k = 1; k < levels.size(); ++k) EXPECT_LT(levels[k], kToneDb - kBlockedBelowDb) << k;
}

TEST_P(EditorThroughHost, AShiftClickOnAnotherSoloMakesItTheOnlyOne) {
  std::unique_ptr<PluginHost> host = Load({"LF Solo=On", "HMF Mute=On"});
  RunEditorSession(*host, 1.0f, {Click(kMfX, kSoloY, HeadlessEditorRequest::kShift)});
  const std::vector<std::pair<int, double>> told = Told(*host);
  // The clicked switch, then the two others that were on.
  EXPECT_EQ(told,
            (std::vector<std::pair<int, double>>{
                {kParamSoloFirst + 2, 1.0}, {kParamMuteFirst + 3, 0.0}, {kParamSoloFirst, 0.0}}));
  // Every mute and solo parameter: only the MF solo stays on.
  for (int p = kParamMuteFirst; p < kParamSoloFirst + 5; ++p)
    EXPECT_EQ(host->ParameterDisplay(p), p == kParamSoloFirst + 2 ? "On" : "Off") << p;
  const std::vector<double> levels = ToneLevels(*host);
  EXPECT_NEAR(levels[2], kToneDb, 2.0);
  for (size_t k : {0u, 1u, 3u, 4u}) EXPECT_LT(levels[k], kToneDb - kBlockedBelowDb) << k;
}

TEST_P(EditorThroughHost, ADragOnACrossoverKnobMovesItsFrequencyWithinItsNeighbours) {
  std::unique_ptr<PluginHost> host = Load();
  // Dragging upward by 40 raises the frequency; the 2000 drag would go much further but is held by
  // the third crossover.
  RunEditorSession(*host, 1.0f,
                   {Png(File("start.png")), Drag(kXOver2X, kXOver2Y, 0, -40), Png(File("up.png")),
                    Drag(kXOver2X, kXOver2Y, 0, -2000), Png(File("top.png"))});
  const std::vector<std::pair<int, double>> told = Told(*host);
  ASSERT_FALSE(told.empty());
  for (const auto& [param, value] : told) EXPECT_EQ(param, kParamXOver2);
  // Up raises it; the far drag stops 1 Hz below the third crossover.
  EXPECT_EQ(host->ParameterDisplay(kParamXOver2), "2499 Hz");
  EXPECT_EQ(host->ParameterDisplay(kParamXOver3), "2500 Hz");

  // The field below the knob shows each new value: it changed, and it is what
  // an editor in this process draws for that value.
  Picture start(File("start.png")), up(File("up.png")), top(File("top.png"));
  EXPECT_FALSE(up.SameRegion(start, kXOver2Field));
  EXPECT_FALSE(top.SameRegion(up, kXOver2Field));
  EditorTwin twin;
  // Sets the value as a host would, notifies the plug-in, and fires its timer so the editor
  // redraws before the picture is written.
  twin.plugin.SetParameterFromHost(kParamXOver2,
                                   twin.plugin.GetParam(kParamXOver2)->NormalizeValue(2499.0));
  twin.plugin.OnParamChange(kParamXOver2, kHost, -1);
  twin.plugin.GetTimer().Fire();
  ASSERT_TRUE(twin.UI().WritePNG(File("twin.png")));
  // Only the field is compared, so the out-of-process editor's text matches this process's for
  // 2499 Hz.
  EXPECT_TRUE(top.SameRegion(Picture(File("twin.png")), kXOver2Field));
}

TEST_P(EditorThroughHost, AWheelNotchOnTheVolumeKnobStepsOneHundredthOfItsRange) {
  std::unique_ptr<PluginHost> host = Load({"Output Volume=-12"});
  EditorTwin twin;
  const double before = twin.plugin.GetParam(kParamOutputVolume)->NormalizeValue(-12.0);
  // Up one notch, back one, then down one.
  RunEditorSession(
      *host, 1.0f,
      {Wheel(kVolumeX, kVolumeY, 1), Wheel(kVolumeX, kVolumeY, -1), Wheel(kVolumeX, kVolumeY, -1)});
  const std::vector<std::pair<int, double>> told = Told(*host);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0].first, kParamOutputVolume);
  // Each notch moves the normalized value by 0.01: before + 0.01, before, before - 0.01.
  EXPECT_NEAR(told[0].second, before + 0.01, 1e-6);
  EXPECT_NEAR(told[1].second, before, 1e-6);
  EXPECT_NEAR(told[2].second, before - 0.01, 1e-6);
}

TEST_P(EditorThroughHost, TheKeyQMutesTheLfBandOnlyWithKeyboardControlOn) {
  for (bool keyboard : {false, true}) {
    SCOPED_TRACE(keyboard);
    std::unique_ptr<PluginHost> host =
        Load({keyboard ? "Enable Keyboard Control=On" : "Enable Keyboard Control=Off"});
    // The mouse moves onto the editor before the key.
    RunEditorSession(*host, 1.0f, {Move(kHfX, kSoloY), Key("q")});
    // A shortcut does not tell the host, but the plug-in and the audio follow.
    EXPECT_TRUE(Told(*host).empty());
    // The first mute is the LF band's; with keyboard control off, q changes nothing.
    EXPECT_EQ(host->ParameterDisplay(kParamMuteFirst), keyboard ? "On" : "Off");
    const std::vector<double> levels = ToneLevels(*host);
    if (keyboard)
      EXPECT_LT(levels[0], kToneDb - kBlockedBelowDb);
    else
      EXPECT_NEAR(levels[0], kToneDb, 2.0);
    // The next band plays on either way, so only the LF band is muted.
    EXPECT_NEAR(levels[1], kToneDb, 2.0);
  }
}

TEST_P(EditorThroughHost, ThePluginMenusTooltipsItemTurnsTheTooltipsOff) {
  // Where the menu shows "Tooltips", as an editor in this process lays it out.
  IRect item;
  {
    EditorTwin twin;
    // The item's rectangle comes from an editor built in this process; an empty rectangle means no
    // such item.
    twin.FindPluginMenuItem("Tooltips", item);
    ASSERT_FALSE(item.Empty());
  }
  std::unique_ptr<PluginHost> host = Load();
  RunEditorSession(*host, 1.0f,
                   {Move(kLfX, kSoloY), Idle(600), Png(File("tip.png")), Click(kMenuX, kMenuY),
                    Png(File("menu.png")), Click(item.MW(), item.MH()), Move(kLfX, kSoloY),
                    Idle(600), Png(File("no-tip.png"))});
  EXPECT_EQ(Told(*host), (std::vector<std::pair<int, double>>{{kParamTooltips, 0.0}}));
  EXPECT_EQ(host->ParameterDisplay(kParamTooltips), "Off");
  // The resting mouse showed a tooltip beside the switch before, none after.
  Picture tip(File("tip.png")), menu(File("menu.png")), noTip(File("no-tip.png"));
  // The picture with the tooltip differs from the one without, as does the open menu.
  EXPECT_FALSE(tip.SameAs(noTip));
  EXPECT_FALSE(menu.SameAs(noTip));
}

TEST_P(EditorThroughHost, TheExtensionTakesOnlyRequestsThatPassTheirChecks) {
  std::unique_ptr<PluginHost> host = Load();
  HeadlessEditorRequest open;
  open.op = HeadlessEditorRequest::kOpen;
  HeadlessEditorRequest damaged = open;
  // A zeroed magic makes the record fail its check even with a valid operation.
  damaged.magic = 0;
  EXPECT_FALSE(host->EditorRequest(damaged));
  HeadlessEditorRequest click;
  click.op = HeadlessEditorRequest::kMouseDown;
  click.x = kLfX;
  click.y = kSoloY;
  click.modifiers = HeadlessEditorRequest::kLeft;
  // Mouse requests are refused until an open request succeeds.
  EXPECT_FALSE(host->EditorRequest(click)); // no editor open yet
  ASSERT_TRUE(host->EditorRequest(open));
  EXPECT_TRUE(host->EditorRequest(click));
  // The accepted click told the host exactly one change.
  EXPECT_EQ(Told(*host).size(), 1u);
}

TEST_P(EditorThroughHost, TheScaleAskedForWinsOverTheScaleOfARestoredState) {
  std::vector<uint8_t> state;
  {
    std::unique_ptr<PluginHost> host = Load();
    // The 1.5 scale lands in the GUI scale parameter and therefore in the saved state.
    RunEditorSession(*host, 1.5f, {});
    EXPECT_EQ(host->ParameterDisplay(kParamGuiScale), "1.50");
    state = host->SaveState();
  }
  std::unique_ptr<PluginHost> host = OpenPlugin(Path());
  host->RestoreState(state);
  RunEditorSession(*host, 2.0f, {Png(File("restored.png"))});
  Picture restored(File("restored.png"));
  // A scale of 2.0 over the restored 1.5 gives 548 × 2 = 1096 pixels.
  EXPECT_EQ(restored.Width(), 1096);
  EXPECT_EQ(host->ParameterDisplay(kParamGuiScale), "2.00");
  // Opened at its own scale, the editor takes the restored one.
  host = OpenPlugin(Path());
  host->RestoreState(state);
  RunEditorSession(*host, 0.0f, {Png(File("own.png"))});
  // A scale of 0.0 leaves the choice to the editor, which uses the restored 1.5: 548 × 1.5 = 822.
  EXPECT_EQ(Picture(File("own.png")).Width(), 822);
}

TEST(EditorThroughVst2, TheVendorCallNeedsOurCodeAndARecord) {
  const std::string path = OutDir() + kVst2.relativePath;
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " was not built";
  ScopedTempFolder data;
  ScopedEnvVar dataHome{"XDG_DATA_HOME", data.str()};
  std::unique_ptr<PluginHost> host = OpenPlugin(path);
  AEffect& effect = const_cast<AEffect&>(dynamic_cast<Vst2Host&>(*host).Effect());
  HeadlessEditorRequest open;
  open.op = HeadlessEditorRequest::kOpen;
  // Refused with a different code, refused with the right code and no record, accepted only with
  // both.
  EXPECT_EQ(effect.dispatcher(&effect, kEffVendorSpecific, FourCharCode("VnHf"), 0, &open, 0), 0);
  EXPECT_EQ(effect.dispatcher(&effect, kEffVendorSpecific, kHeadlessEditorCode, 0, nullptr, 0), 0);
  EXPECT_EQ(effect.dispatcher(&effect, kEffVendorSpecific, kHeadlessEditorCode, 0, &open, 0), 1);
}

// The pictures of two states at 1.0 and 2.0: the same pixels from both
// deliverables, at the size of the scale, kept in the build folder to be
// looked at.
TEST(EditorPictures, BothDeliverablesDrawTheSameEditorAtEachScale) {
  // Written under the build output, not a temporary folder, so the pictures stay after the run.
  const std::string folder = OutDir() + "/editor-pictures";
  std::filesystem::create_directories(folder);
  ScopedTempFolder data;
  ScopedEnvVar dataHome{"XDG_DATA_HOME", data.str()};
  const struct {
    const char* name;
    std::vector<std::string> settings;
  } states[] = {
      {"default", {}},
      {"multichannel",
       {"Processing Mode=MultiChannel", "LF Solo=On", "MF Solo=On", "Enable side chain=On",
        "Monitor side chain=On", "CH Route 2=1: 3-4", "CH Route 4=3: 7-8"}},
  };
  for (const auto& state : states) {
    for (float scale : {1.0f, 2.0f}) {
      SCOPED_TRACE(testing::Message() << state.name << " at " << scale);
      std::vector<std::string> files;
      // VST 3 comes first, so files[0] is its picture; a missing deliverable skips the whole test.
      for (const Deliverable& d : {kVst3, kVst2}) {
        const std::string path = OutDir() + d.relativePath;
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " was not built";
        std::unique_ptr<PluginHost> host = OpenPlugin(path);
        std::vector<ParameterAssignment> assignments;
        for (const std::string& s : state.settings) assignments.push_back(ParseAssignment(s));
        ApplyAssignments(*host, assignments);
        const ChannelLayout layout = ChooseLayout(2, 0, 2);
        host->Prepare(layout, kRate, 256);
        ProcessSilence(*host, layout, 256);
        // Names such as default-2.0- followed by the deliverable's label and .png.
        const std::string file = folder + "/" + state.name + "-" + (scale == 1.0f ? "1.0" : "2.0") +
                                 "-" + d.label + ".png";
        RunEditorSession(*host, scale, {Png(file)});
        files.push_back(file);
      }
      Picture vst3(files[0]), vst2(files[1]);
      ASSERT_TRUE(vst3.Valid());
      // The editor's design size is 548 × 520, multiplied by the scale.
      EXPECT_EQ(vst3.Width(), static_cast<int>(548 * scale));
      EXPECT_EQ(vst3.Height(), static_cast<int>(520 * scale));
      EXPECT_TRUE(vst3.SameAs(vst2));
    }
  }
}

// DeliverableCaseName turns each deliverable into its case name.
INSTANTIATE_TEST_SUITE_P(Deliverables, EditorThroughHost, ::testing::Values(kVst3, kVst2),
                         DeliverableCaseName);

} // namespace
