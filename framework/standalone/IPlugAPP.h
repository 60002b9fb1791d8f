#pragma once

#include "framework/ByteBlock.h"
#include "framework/IPlugAPIBase.h"
#include "framework/IPlugProcessor.h"
#include "framework/InstanceInfo.h"

#include <functional>

// The plug-in base of the standalone build: the application (framework/standalone)
// is its host. It identifies itself as a standalone host, takes the audio
// server's rate and block size, runs the server's blocks, hands the state over
// whole or not at all, and passes the editor's own resizes to the window.
class IPlugAPP : public IPlugAPIBase, public IPlugProcessor {
public:
  // The conversion buffers are prepared for blocks this long at construction,
  // so that a new block size never allocates; longer blocks run in pieces.
  static constexpr int kPreparedBlock = 8192;
  // The host product text; the framework knows it as the standalone host.
  static constexpr const char* kHostText = "standalone";

  IPlugAPP(const InstanceInfo& info, const PluginConfig& config);
  ~IPlugAPP() override;

  // Registers the host and reports every parameter with the source "Reset",
  // as the other layers do when their host first opens the plug-in.
  void StartSession();

  // The server's sample rate and block size; not on the audio thread.
  void SetAudioFormat(double sampleRate, int blockSize);

  // One block of the server: every channel of the layout, inputs then outputs
  // (null channels read silence and write nowhere).
  void ProcessServerBlock(float** inputs, int nInputs, float** outputs, int nOutputs, int nFrames);

  // The state as the plug-in writes it; false when it could not be written.
  bool SaveState(ByteBlock& state) const;
  // Applies a state that must consist of exactly one chunk that checks out;
  // anything else is refused with nothing changed.
  bool LoadState(const ByteBlock& state);

  // The window that shows the editor follows the editor's own resizes.
  void SetEditorResizeHandler(std::function<void(int, int)> handler) {
    resizeHandler = std::move(handler);
  }
  void EditorResizeFromUI(int pixelWidth, int pixelHeight) override;

private:
  InstanceInfo instanceInfo;
  std::function<void(int, int)> resizeHandler;
};
