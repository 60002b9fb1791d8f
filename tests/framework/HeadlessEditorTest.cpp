// The framework's headless-editor extension: the checks every request passes,
// and what the requests do to the editor.

#include "framework/HeadlessEditor.h"
#include "framework/IPlugAPIBase.h"
#include "framework/graphics/IGraphics.h"
#include "support/ScopedTempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Request = HeadlessEditorRequest;

// Sits at 100,100 to 200,150 with a tooltip. It logs each mouse event with its coordinates cut to
// integers, plus the modifiers on mouse down, so a test compares a single list.
class RecordingControl : public IControl {
public:
  RecordingControl() : IControl(IRect(100, 100, 200, 150)) { SetTooltip("A tip"); }
  void OnMouseDown(float x, float y, const MouseModifiers& mod) override {
    calls.push_back("down " + Where(x, y) + Mods(mod));
  }
  void OnMouseUp(float x, float y, const MouseModifiers&) override {
    calls.push_back("up " + Where(x, y));
  }
  void OnMouseDrag(float x, float y, float dX, float dY, const MouseModifiers&) override {
    calls.push_back("drag " + Where(x, y) + " by " + Where(dX, dY));
  }
  void OnMouseDblClick(float x, float y, const MouseModifiers&) override {
    calls.push_back("dblclick " + Where(x, y));
  }
  // Logs only the sign of the delta. A request of -2 notches shows up as two separate "wheel-"
  // entries, one per notch.
  void OnMouseWheel(float, float, const MouseModifiers&, float d) override {
    calls.push_back(d > 0 ? "wheel+" : "wheel-");
  }
  static std::string Where(float x, float y) {
    return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
  }
  static std::string Mods(const MouseModifiers& m) {
    return std::string(m.L ? " L" : "") + (m.R ? " R" : "") + (m.S ? " S" : "") +
           (m.C ? " C" : "") + (m.A ? " A" : "");
  }
  std::vector<std::string> calls;
};

// A 200 by 160 editor with one recording control and mouse-over enabled for tooltips. Its key
// handler logs each key as its text, or as "code" for a named key, with S for shift.
class Plug : public IPlugAPIBase {
public:
  Plug() : IPlugAPIBase(Config()) {
    SetMakeGraphicsFunc([this] { return new IGraphics(*this, 200, 160, 60, 1.0f); });
    SetLayoutFunc([this](IGraphics* ui) {
      control = static_cast<RecordingControl*>(ui->AttachControl(new RecordingControl()));
      ui->EnableMouseOver(true);
      ui->SetKeyHandlerFunc([this](const IKeyPress& key, bool isUp) {
        keys.push_back(std::string(isUp ? "up " : "down ") +
                       (key.key == KeyCode::None ? key.utf8 : "code") + (key.S ? " S" : ""));
        return true;
      });
    });
  }
  // Counts idle calls, so a span of idle time can be measured in timer ticks.
  void RunIdleTasks() override { ++ticks; }

  static PluginConfig Config() {
    PluginConfig c;
    c.nParams = 1;
    return c;
  }

  RecordingControl* control = nullptr;
  std::vector<std::string> keys;
  int ticks = 0;
};

// Sets only the op; every other field keeps the request's defaults, which the refusal test changes
// one at a time.
Request Make(Request::Op op) {
  Request r;
  r.op = op;
  return r;
}

class HeadlessEditorTest : public ::testing::Test {
protected:
  // Perform takes a pointer, so a null request can be tried too.
  bool Do(const Request& r) { return editor.Perform(&r); }
  bool Do(Request::Op op, float x = 0.0f, float y = 0.0f, uint32_t mods = 0) {
    Request r = Make(op);
    r.x = x;
    r.y = y;
    r.modifiers = mods;
    return Do(r);
  }

  Plug plug;
  // Declared after plug because it is constructed from plug, and members are initialised in
  // declaration order.
  HeadlessEditor editor{plug};
};

// Each request starts as a valid open and breaks one check. The cases are a short size, a wrong
// magic or version, an op outside the known set, a NaN or huge coordinate, a scale out of range or
// NaN, too many wheel notches, a negative or hour-long idle, and a render with no path or an empty
// one. None may open the editor or tick the timer.
TEST_F(HeadlessEditorTest, RequestsThatFailTheirChecksAreRefusedWithNothingDone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Request> refused;
  auto add = [&refused](auto change) {
    Request r = Make(Request::kOpen);
    change(r);
    refused.push_back(r);
  };
  add([](Request& r) { r.size = sizeof(Request) - 4; });
  add([](Request& r) { r.magic = 0; });
  add([](Request& r) { r.version = 2; });
  add([](Request& r) { r.op = 0; });
  add([](Request& r) { r.op = 99; });
  add([nan](Request& r) { r.x = nan; });
  add([](Request& r) { r.dy = 1.0e30f; });
  add([](Request& r) { r.scale = -1.0f; });
  add([](Request& r) { r.scale = 11.0f; });
  add([nan](Request& r) { r.scale = nan; });
  add([](Request& r) {
    r.op = Request::kMouseWheel;
    r.notches = 1000;
  });
  add([](Request& r) {
    r.op = Request::kIdle;
    r.milliseconds = -20;
  });
  add([](Request& r) {
    r.op = Request::kIdle;
    r.milliseconds = 3600000;
  });
  add([](Request& r) { r.op = Request::kRenderPng; });
  add([](Request& r) {
    r.op = Request::kRenderPng;
    r.path = "";
  });
  for (size_t i = 0; i < refused.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(Do(refused[i]));
    EXPECT_FALSE(plug.EditorIsOpen());
    EXPECT_EQ(plug.ticks, 0);
  }
  EXPECT_FALSE(editor.Perform(nullptr));
}

// Events need an open editor, but idle time does not. 100 ms gives 5 ticks, one per 20 ms.
TEST_F(HeadlessEditorTest, EventsNeedAnOpenEditorAndIdleTimeDoesNot) {
  for (Request::Op op : {Request::kClose, Request::kMouseDown, Request::kMouseMove,
                         Request::kKeyDown, Request::kMouseOut})
    EXPECT_FALSE(Do(op)) << op;
  Request idle = Make(Request::kIdle);
  idle.milliseconds = 100;
  EXPECT_TRUE(Do(idle));
  EXPECT_EQ(plug.ticks, 5);
}

// Coordinates are passed in editor units, not pixels. At scale 2 the down at 110,120 reaches the
// control as 110,120, and the left and shift bits arrive as L and S.
TEST_F(HeadlessEditorTest, OpensAtAScaleAndPassesEventsAtEditorCoordinates) {
  Request open = Make(Request::kOpen);
  open.scale = 2.0f;
  ASSERT_TRUE(Do(open));
  ASSERT_TRUE(plug.EditorIsOpen());
  EXPECT_EQ(plug.GetUI()->GetDrawScale(), 2.0f);

  EXPECT_TRUE(Do(Request::kMouseDown, 110, 120, Request::kLeft | Request::kShift));
  Request drag = Make(Request::kMouseDrag);
  drag.x = 115;
  drag.y = 110;
  drag.dx = 5;
  drag.dy = -10;
  drag.modifiers = Request::kLeft;
  EXPECT_TRUE(Do(drag));
  EXPECT_TRUE(Do(Request::kMouseUp, 115, 110, Request::kLeft));
  // Ctrl and alt are sent, but the control logs modifiers only on mouse down, so this entry shows
  // none.
  EXPECT_TRUE(Do(Request::kDoubleClick, 120, 130, Request::kLeft | Request::kCtrl | Request::kAlt));
  Request wheel = Make(Request::kMouseWheel);
  wheel.x = 150;
  wheel.y = 120;
  wheel.notches = -2;
  EXPECT_TRUE(Do(wheel));
  EXPECT_EQ(plug.control->calls,
            (std::vector<std::string>{"down 110,120 L S", "drag 115,110 by 5,-10", "up 115,110",
                                      "dblclick 120,130", "wheel-", "wheel-"}));

  EXPECT_TRUE(Do(Request::kClose));
  EXPECT_FALSE(plug.EditorIsOpen());
}

TEST_F(HeadlessEditorTest, KeysAreTypedCharactersOrNamedKeys) {
  ASSERT_TRUE(Do(Make(Request::kOpen)));
  auto key = [this](const char* text, Request::Op op = Request::kKeyDown, uint32_t mods = 0) {
    Request r = Make(op);
    // snprintf always terminates the fixed key buffer, unlike the memset case below.
    std::snprintf(r.key, sizeof r.key, "%s", text);
    r.modifiers = mods;
    return Do(r);
  };
  // A single character, even one of several UTF-8 bytes, is sent as typed text. A key name such as
  // "Enter" is logged as "code".
  EXPECT_TRUE(key("q"));
  EXPECT_TRUE(key("q", Request::kKeyUp));
  EXPECT_TRUE(key("Q", Request::kKeyDown, Request::kShift));
  EXPECT_TRUE(key("\xc3\xa4")); // a two-byte character
  EXPECT_TRUE(key("Enter"));
  // Empty text, a word that is not a key name, and a buffer with no terminator are all refused and
  // log nothing.
  EXPECT_FALSE(key(""));
  EXPECT_FALSE(key("Enterprise")); // neither a name nor one character
  Request unterminated = Make(Request::kKeyDown);
  std::memset(unterminated.key, 'x', sizeof unterminated.key);
  EXPECT_FALSE(Do(unterminated));
  EXPECT_EQ(plug.keys,
            (std::vector<std::string>{"down q", "up q", "down Q S", "down \xc3\xa4", "down code"}));
}

// The pointer rests over the control. After 400 ms (20 ticks) no tooltip shows yet; after a second
// 400 ms it does.
TEST_F(HeadlessEditorTest, IdleTimeTicksTheTimerAndLetsTooltipsShow) {
  ASSERT_TRUE(Do(Make(Request::kOpen)));
  EXPECT_TRUE(Do(Request::kMouseMove, 150, 120));
  Request idle = Make(Request::kIdle);
  idle.milliseconds = 400;
  EXPECT_TRUE(Do(idle));
  EXPECT_FALSE(plug.GetUI()->TooltipShowing());
  EXPECT_EQ(plug.ticks, 20);
  EXPECT_TRUE(Do(idle));
  EXPECT_TRUE(plug.GetUI()->TooltipShowing());
}

// The PNG is written in pixels, so the 200 by 160 editor at scale 1.5 comes out as 300 by 240.
TEST_F(HeadlessEditorTest, RendersThePictureAtTheDrawScale) {
  ScopedTempFolder folder;
  const std::string path = folder.str() + "/editor.png";
  Request open = Make(Request::kOpen);
  open.scale = 1.5f;
  ASSERT_TRUE(Do(open));
  Request render = Make(Request::kRenderPng);
  render.path = path.c_str();
  ASSERT_TRUE(Do(render));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 300);
  EXPECT_EQ(cairo_image_surface_get_height(png), 240);
  cairo_surface_destroy(png);
  // A folder that does not exist: the request fails.
  const std::string nowhere = folder.str() + "/missing/editor.png";
  render.path = nowhere.c_str();
  EXPECT_FALSE(Do(render));
}

} // namespace
