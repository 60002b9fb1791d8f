/*
 * Adapts the plug-in base to the standalone host. The audio side calls SetAudioFormat and
 * ProcessServerBlock, and the application calls StartSession, SaveState and LoadState. The
 * editor's own resizes go to a handler the window installs.
 */
#include "framework/standalone/IPlugAPP.h"

#include <algorithm>
#include <cmath>

IPlugAPP::IPlugAPP(const InstanceInfo& info, const PluginConfig& config)
    : IPlugAPIBase(config), IPlugProcessor(config), instanceInfo(info) {
  // Sizes the buffers for the largest prepared block once, then records 0 until SetAudioFormat
  // brings the server's size.
  SetBlockSize(kPreparedBlock);
  SetBlockSize(0);
}

IPlugAPP::~IPlugAPP() = default;

void IPlugAPP::StartSession() {
  IPlugAPIBase::SetHost(kHostText, 0);
  SetChannelsConnected(MaxNChannels(true), MaxNChannels(false));
  OnParamReset(kReset);
}

void IPlugAPP::SetAudioFormat(double sampleRate, int blockSize) {
  if (!std::isfinite(sampleRate) || sampleRate <= 0.0 || blockSize <= 0) return;
  SetSampleRate(sampleRate);
  // Within the prepared size this only records the size: nothing is allocated.
  SetBlockSize(std::min(blockSize, kPreparedBlock));
  ResetProcessing();
}

void IPlugAPP::ProcessServerBlock(float** inputs, int nInputs, float** outputs, int nOutputs,
                                  int nFrames) {
  if (nFrames <= 0) return;
  ProcessBuffers(inputs, nInputs, outputs, nOutputs, nFrames);
}

bool IPlugAPP::SaveState(ByteBlock& state) const {
  return SerializeStateChunk(state);
}

bool IPlugAPP::LoadState(const ByteBlock& state) {
  const std::optional<int> end = CheckStateChunk(state, 0);
  // A chunk that checks out but leaves trailing bytes is refused too. Checking before
  // unserializing leaves the plug-in unchanged when a state is refused.
  if (!end || *end != state.Size()) return false;
  UnserializeStateChunk(state, 0);
  PushAllParamValuesToEditor();
  return true;
}

void IPlugAPP::EditorResizeFromUI(int pixelWidth, int pixelHeight) {
  if (resizeHandler) resizeHandler(pixelWidth, pixelHeight);
}
