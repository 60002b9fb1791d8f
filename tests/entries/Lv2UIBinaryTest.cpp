// The LV2 bundle's UI binary loaded as an LV2 host loads it (dlopen of
// VANTOnogpu_ui.so, its descriptor's instantiate and cleanup) in a window of
// the virtual X server: what a host that opens and closes the editor many
// times is left with, whether it keeps the binary loaded or, as hosts built
// on suil (Ardour, jalv) do, loads it for each editor and unloads it after.

#include "BuiltDeliverables.h"
#include "framework/x11/X11TopLevelWindow.h"
#include "support/Lv2UridMap.h"
#include "support/ResidentMemory.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"
#include "support/XvfbDisplay.h"

#include <cairo.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/ui/ui.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kPluginUri = "https://www.marlowtone.example/plugins/VANTOnogpu";

std::string BundlePath() {
  return OutDir() + "/VANTOnogpu.lv2/";
}

// The UI binary, loaded for the object's life.
class UIBinary {
public:
  UIBinary() {
    library = dlopen((BundlePath() + "VANTOnogpu_ui.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    using DescriptorFunction = const LV2UI_Descriptor* (*)(uint32_t);
    auto entry = reinterpret_cast<DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    descriptor = entry != nullptr ? entry(0) : nullptr;
    if (descriptor != nullptr)
      idle = static_cast<const LV2UI_Idle_Interface*>(
          descriptor->extension_data(LV2_UI__idleInterface));
  }
  ~UIBinary() {
    if (library != nullptr) dlclose(library);
  }
  UIBinary(const UIBinary&) = delete;
  UIBinary& operator=(const UIBinary&) = delete;

  bool Loaded() const { return descriptor != nullptr && idle != nullptr; }

  void* library = nullptr;
  const LV2UI_Descriptor* descriptor = nullptr;
  const LV2UI_Idle_Interface* idle = nullptr;
};

// The host's side: its window, its features and the control-port values the
// editor wrote.
class UIHost {
public:
  UIHost() = default;
  ~UIHost() { Close(); }
  UIHost(const UIHost&) = delete;
  UIHost& operator=(const UIHost&) = delete;

  // Instantiates the binary's UI in the host's window and lets it draw.
  bool Open(const UIBinary& ui) {
    const LV2_Feature parentFeature{LV2_UI__parent,
                                    reinterpret_cast<void*>(uintptr_t{parent.WindowId()})};
    const LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    const LV2_Feature* features[] = {&parentFeature, &resizeFeature, &urids.feature, nullptr};
    LV2UI_Widget widget = nullptr;
    binary = &ui;
    handle = ui.descriptor->instantiate(ui.descriptor, kPluginUri, BundlePath().c_str(),
                                        &UIHost::Write, this, &widget, features);
    if (handle == nullptr || widget == nullptr) return false;
    Run(50);
    return true;
  }
  void Close() {
    if (handle != nullptr) binary->descriptor->cleanup(handle);
    handle = nullptr;
  }
  // The host's loop for a while: its window's events and the UI's idle calls.
  void Run(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      parent.ProcessEvents();
      if (handle != nullptr) binary->idle->idle(handle);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  X11TopLevelWindow parent{"LV2 host", 548, 520};
  // Control-port writes, as (port, value).
  std::vector<std::pair<uint32_t, float>> controlWrites;

private:
  static void Write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                    const void* buffer) {
    if (protocol != 0 || size != sizeof(float)) return;
    float value = 0.0f;
    std::memcpy(&value, buffer, sizeof value);
    static_cast<UIHost*>(controller)->controlWrites.emplace_back(port, value);
  }
  static int Resize(LV2UI_Feature_Handle, int, int) { return 0; }

  UridMap urids;
  LV2UI_Resize resize{this, &UIHost::Resize};
  const UIBinary* binary = nullptr;
  LV2UI_Handle handle = nullptr;
};

class Lv2UIBinary : public ::testing::Test {
protected:
  void SetUp() override {
    if (!XvfbDisplay::Get().Running()) GTEST_SKIP() << "no virtual X server";
    ASSERT_TRUE(UIBinary().Loaded()) << BundlePath() << ": " << dlerror();
  }

  ScopedTempFolder dataFolder;
  ScopedEnvVar dataHome{"XDG_DATA_HOME", dataFolder.str()};
};

// How a host holds the binary between two editors.
struct Loading {
  const char* label;
  bool loadForEachEditor;
};

void PrintTo(const Loading& loading, std::ostream* os) {
  *os << loading.label;
}

class Lv2UIReopening : public Lv2UIBinary, public ::testing::WithParamInterface<Loading> {};

// A host that closes and opens the editor 200 times in one window, each one
// a new UI instance that draws: the resident memory stays within 10 MB of
// what it was after the first open, as for the other formats' editors.
TEST_P(Lv2UIReopening, ReopeningTheEditorKeepsTheResidentMemoryFlat) {
  constexpr int kCycles = 200;
  auto binary = std::make_unique<UIBinary>();
  UIHost host;
  ASSERT_TRUE(host.Open(*binary));
  const long afterFirstOpen = ResidentKb();
  ASSERT_GT(afterFirstOpen, 0);
  for (int i = 0; i < kCycles; ++i) {
    host.Close();
    if (GetParam().loadForEachEditor) {
      binary.reset();
      binary = std::make_unique<UIBinary>();
      ASSERT_TRUE(binary->Loaded()) << i;
    }
    ASSERT_TRUE(host.Open(*binary)) << i;
  }
  host.Run(200);
  const long afterCycles = ResidentKb();
  // The last editor still works: a click on the LF solo switch sets its port.
  ASSERT_TRUE(XvfbDisplay::XdoTool({"mousemove", "--window", std::to_string(host.parent.WindowId()),
                                    "87", "274", "click", "1"}));
  host.Run(200);
  ASSERT_EQ(host.controlWrites.size(), 1u);
  EXPECT_EQ(host.controlWrites[0].second, 1.0f);
  ExpectReopeningKeptTheMemoryFlat(afterFirstOpen, afterCycles, kCycles);
}

INSTANTIATE_TEST_SUITE_P(Hosts, Lv2UIReopening,
                         ::testing::Values(Loading{"BinaryKeptLoaded", false},
                                           Loading{"BinaryLoadedForEachEditor", true}),
                         [](const ::testing::TestParamInfo<Loading>& info) {
                           return std::string(info.param.label);
                         });

// cairo keeps the scaled fonts an editor drew with, and the font faces under
// them, after the editor is gone, and releases them when other text needs the
// room: that must work after the host has unloaded the binary. In a child
// process, since a failure is a crash.
TEST_F(Lv2UIBinary, CairoReleasesTheEditorsFontsSafelyAfterTheBinaryIsUnloaded) {
  EXPECT_EXIT(
      {
        {
          UIHost host;
          UIBinary binary;
          if (!host.Open(binary)) _exit(2);
          host.Close();
        }
        // Far more scaled fonts than cairo keeps after their last user.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
        cairo_t* cr = cairo_create(surface);
        cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        for (int size = 0; size < 1000; ++size) {
          cairo_set_font_size(cr, 4.0 + size * 0.25);
          cairo_move_to(cr, 2, 40);
          cairo_show_text(cr, "x");
        }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace
