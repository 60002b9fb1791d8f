// The editor opened, used and closed again while the host processes audio
// and automates parameters on its audio thread: the editor stays on the
// host's UI thread and host changes reach it through the idle tick.

#include "X11EditorFixture.h"

#include "support/Vst3HostFakes.h"

#include <atomic>
#include <thread>

namespace {

using namespace vst3;
using namespace x11_test;

// The editor's plug-in with a handler that is safe on any thread.
class AudioEditorPlug : public EditorPlug {
public:
  void OnParamChange(int, ParamSource source, int) override {
    if (source == kHost) hostChanges.fetch_add(1, std::memory_order_relaxed);
    if (source == kUI) editorChanges.fetch_add(1, std::memory_order_relaxed);
  }
  std::atomic<int> hostChanges{0};
  std::atomic<int> editorChanges{0};
};

class X11EditorWithAudioTest : public ::testing::Test {
protected:
  X11EditorWithAudioTest() {
    XvfbDisplay::Get();
    plug->initialize(nullptr);
    plug->setComponentHandler(&handler);
    ProcessSetup setup{kRealtime, kSample32, 256, 48000.0};
    EXPECT_EQ(plug->setupProcessing(setup), kResultOk);
    plug->setActive(1);
    plug->setProcessing(1);
    window = std::make_unique<X11HostWindow>("test", kEditorW, kEditorH);
    editor = std::make_unique<Vst3HostedEditor>(*plug, loop, listener);
  }
  ~X11EditorWithAudioTest() override {
    editor.reset();
    plug->setProcessing(0);
    plug->setActive(0);
    plug->terminate();
    plug->release();
  }

  // Processes blocks, each automating "Freq" and "Mode", until stopped.
  void AudioThread() {
    fakes::AudioBlock<float> block({2}, {2}, 256);
    int n = 0;
    while (running) {
      fakes::ParamChanges changes;
      changes.Add(Vst3TestPlug::kFreq, 0, (n % 100) / 100.0);
      changes.Add(Vst3TestPlug::kMode, 128, (n % 3) / 2.0);
      ProcessData data = block.Data(&changes);
      plug->process(data);
      ++blocks;
      ++n;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void Pump(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      loop.RunOnce(5);
      window->ProcessEvents();
    }
  }

  AudioEditorPlug* plug = new AudioEditorPlug;
  RecordingListener listener;
  fakes::ComponentHandler handler;
  HostRunLoop loop;
  std::unique_ptr<X11HostWindow> window;
  std::unique_ptr<Vst3HostedEditor> editor;
  std::atomic<bool> running{true};
  std::atomic<int> blocks{0};
};

TEST_F(X11EditorWithAudioTest, TheEditorOpensAndClosesWhileAudioRuns) {
  std::thread audio([this] { AudioThread(); });
  int clicks = 0;
  for (int round = 0; round < 10; ++round) {
    editor->Open(window->WindowId());
    Pump(60);
    const std::string editorWindow =
        std::to_string(static_cast<IGraphicsLinux*>(plug->GetUI())->WindowId());
    if (XvfbDisplay::XdoTool({"mousemove", "--window", editorWindow, "40", "60", "click", "4"}))
      ++clicks;
    Pump(60);
    editor->Close();
    Pump(10);
  }
  running = false;
  audio.join();
  EXPECT_GT(blocks, 50);
  EXPECT_GT(plug->hostChanges, 0);
  EXPECT_EQ(clicks, 10);
  // Every wheel notch reached the plug-in and the host.
  EXPECT_EQ(plug->editorChanges, 10);
  EXPECT_EQ(std::count(handler.calls.begin(), handler.calls.end(), "perform 0"), 10);
  EXPECT_EQ(plug->GetUI(), nullptr);
}

} // namespace
