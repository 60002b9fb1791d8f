#pragma once

// The built VST 3, VST 2.4 and CLAP deliverables, as parameters of the tests that
// load them through their binary entries, and an editor of the plug-in in
// the test's own process to compare them with.

#include "core/VANTOnogpu.h"
#include "framework/InstanceInfo.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

// Where the build put the deliverables (VANTO_OUT_DIR in the environment wins).
inline std::string OutDir() {
  const char* env = std::getenv("VANTO_OUT_DIR");
  return env && env[0] ? env : VANTO_OUT_DIR;
}

struct Deliverable {
  const char* label;
  const char* relativePath;  // below OutDir()
  const char* shotName = ""; // file name for pictures kept by a test
};

inline void PrintTo(const Deliverable& d, std::ostream* os) {
  *os << d.label;
}

inline const Deliverable kVst3{"Vst3", "/VANTOnogpu.vst3", "window-vst3"};
inline const Deliverable kVst2{"Vst2", "/VANTOnogpu-vst2.so", "window-vst2"};
inline const Deliverable kClap{"Clap", "/VANTOnogpu.clap", "window-clap"};

inline std::string DeliverableCaseName(const ::testing::TestParamInfo<Deliverable>& info) {
  return info.param.label;
}

// The middle of the plug-in menu's button (design units).
constexpr float kMenuX = 46, kMenuY = 107;

// An open editor of the plug-in in this process, for positions and pictures.
struct EditorTwin {
  EditorTwin() { plugin.OpenEditor(); }
  ~EditorTwin() { plugin.CloseEditor(); }
  IGraphics& UI() { return *plugin.GetUI(); }
  // Where the plug-in menu, opened by a click on its button, shows the item
  // with this text (left empty when it shows none).
  void FindPluginMenuItem(const std::string& text, IRect& item) {
    UI().OnMouseDown(kMenuX, kMenuY, {.L = true});
    UI().OnMouseUp(kMenuX, kMenuY, {.L = true});
    IPopupMenuControl& popup = *UI().GetPopupMenuControl();
    ASSERT_EQ(popup.GetState(), 1);
    const IPopupMenu& menu = *popup.GetOpenMenu(0);
    for (int i = 0; i < menu.NItems(); ++i)
      if (menu.GetItem(i)->GetText() == text) item = popup.GetItemRect(0, i);
  }
  VANTOnogpu plugin{InstanceInfo{}};
};

// Debian's hosts (lv2apply, jalv) are not built with the sanitizers, so they
// cannot load a plug-in that is: under a sanitizer build the tests that run
// the plug-in in them are skipped (the normal build runs them).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
