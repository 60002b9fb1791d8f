#include "core/VANTOnogpu.h"
#include "framework/graphics/IGraphics.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The editor's redraw cost: the editor of a plug-in instance, as its layout
// builds it over the 548 x 520 background, drawn headless at a draw scale.
// A full redraw is what opening or rescaling costs; the redraw of one switch
// is what a click costs, since a frame draws only what is dirty.
namespace {

// The instance keeps its data folder in a temporary folder of its own, not
// in the user's.
class TemporaryDataHome {
public:
  TemporaryDataHome() {
    if (const char* old = std::getenv("XDG_DATA_HOME")) previous = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "vanto-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    if (!path.empty()) setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~TemporaryDataHome() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
    if (previous.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", previous.c_str(), 1);
  }

private:
  std::string path;
  std::string previous;
};

class Editor {
public:
  explicit Editor(float scale) {
    plugin.OpenEditor();
    UI().Resize(UI().Width(), UI().Height(), scale);
    UI().Draw();
  }
  IGraphics& UI() { return *plugin.GetUI(); }
  // "LF Solo".
  IControl& Switch() { return *UI().GetControlWithTag(kParamSoloFirst - 4); }

private:
  TemporaryDataHome dataHome;
  VANTOnogpu plugin{InstanceInfo{}};
};

void BM_EditorFullRedraw(benchmark::State& state) {
  Editor editor(static_cast<float>(state.range(0)) / 100.0f);
  for (auto _ : state) {
    editor.UI().SetAllControlsDirty();
    editor.UI().Draw();
  }
}
BENCHMARK(BM_EditorFullRedraw)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_EditorSwitchRedraw(benchmark::State& state) {
  Editor editor(static_cast<float>(state.range(0)) / 100.0f);
  IControl& sw = editor.Switch();
  for (auto _ : state) {
    sw.SetValue(1.0 - sw.GetValue());
    sw.SetDirty(false);
    editor.UI().Draw();
  }
}
BENCHMARK(BM_EditorSwitchRedraw)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
