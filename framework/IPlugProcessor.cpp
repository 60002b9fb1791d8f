/*
 * Adapts host blocks of float or double samples to the plug-in's double-only block call. The
 * constructor sizes one scratch buffer per layout channel; ProcessBuffers splits a block into
 * pieces no longer than those buffers, and each piece copies inputs in, runs the plug-in or the
 * bypass copy, then writes connected outputs back. SetBlockSize is the only place the buffers
 * grow, and it never shrinks them.
 */
#include "framework/IPlugProcessor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Pieces of at least this many frames are prepared even before the host sets a block size.
constexpr int kMinCapacity = 512;

// Silence: all bits zero is 0.0, and a plain memset stays fast in
// unoptimised builds too.
template <typename T> void Clear(T* buffer, int frames) {
  std::memset(buffer, 0, static_cast<size_t>(frames) * sizeof(T));
}
} // namespace

IPlugProcessor::IPlugProcessor(const PluginConfig& config)
    : ioConfigs(ParseChannelIO(config.channelIOStr ? config.channelIOStr : "")),
      latency(config.latency) {
  maxIn = MaxChannels(ioConfigs, true);
  maxOut = MaxChannels(ioConfigs, false);
  nInConnected = maxIn;
  nOutConnected = maxOut;
  inScratch.resize(static_cast<size_t>(maxIn));
  outScratch.resize(static_cast<size_t>(maxOut));
  inPtrs.resize(static_cast<size_t>(maxIn));
  outPtrs.resize(static_cast<size_t>(maxOut));
  // With no block size yet this prepares kMinCapacity frames, so processing works before the host
  // sets one.
  SetBlockSize(0);
}

IPlugProcessor::~IPlugProcessor() = default;

void IPlugProcessor::GetBusLabel(bool isInput, int busIdx, int nBuses, std::string& label) const {
  char text[64];
  if (isInput) {
    if (nBuses == 1)
      label = "Input";
    else if (nBuses == 2)
      label = busIdx == 0 ? "Main" : "Aux";
    else {
      // Bus numbers are zero-based: three input buses are named Input 0, Input 1 and Input 2,
      // while two are Main and Aux.
      std::snprintf(text, sizeof text, "Input %i", busIdx);
      label = text;
    }
  } else {
    if (nBuses == 1)
      label = "Output";
    else {
      std::snprintf(text, sizeof text, "Output %i", busIdx);
      label = text;
    }
  }
}

void IPlugProcessor::SetLatency(int samples) {
  latency.store(samples, std::memory_order_relaxed);
  InformHostOfLatencyChange(samples);
}

void IPlugProcessor::SetBlockSize(int frames) {
  blockSize.store(frames, std::memory_order_relaxed);
  int needed = std::max(frames, kMinCapacity);
  // Buffers only grow: after a block size of 1024, setting 256 keeps 1024 frames; assign also
  // zeroes them.
  if (needed <= capacity) return;
  capacity = needed;
  for (auto& buffer : inScratch) buffer.assign(static_cast<size_t>(capacity), 0.0);
  for (auto& buffer : outScratch) buffer.assign(static_cast<size_t>(capacity), 0.0);
}

void IPlugProcessor::SetChannelsConnected(int nInputs, int nOutputs) {
  nInConnected = std::clamp(nInputs, 0, maxIn);
  nOutConnected = std::clamp(nOutputs, 0, maxOut);
}

template <typename T>
void IPlugProcessor::ProcessPiece(T** inputs, int nInputs, T** outputs, int nOutputs, size_t offset,
                                  int frames) {
  // Every layout input gets a buffer: host data where connected, silence elsewhere.
  for (int c = 0; c < maxIn; ++c) {
    double* dst = inScratch[static_cast<size_t>(c)].data();
    // A channel past the host's count, not connected, or given as a null pointer reads silence.
    const T* src = (inputs && c < nInputs && c < nInConnected) ? inputs[c] : nullptr;
    if (src)
      for (int i = 0; i < frames; ++i) dst[i] = static_cast<double>(src[offset + i]);
    else
      Clear(dst, frames);
    inPtrs[static_cast<size_t>(c)] = dst;
  }
  for (int c = 0; c < maxOut; ++c) {
    double* dst = outScratch[static_cast<size_t>(c)].data();
    Clear(dst, frames);
    outPtrs[static_cast<size_t>(c)] = dst;
  }

  if (GetBypassed()) {
    for (int c = 0; c < maxOut; ++c) {
      // Bypass copies only channels that exist on both sides and are connected; other outputs stay
      // silent from the clear above.
      if (c < maxIn && c < nInConnected)
        std::copy(inPtrs[static_cast<size_t>(c)], inPtrs[static_cast<size_t>(c)] + frames,
                  outPtrs[static_cast<size_t>(c)]);
    }
  } else {
    ProcessAudioBlock(inPtrs.data(), outPtrs.data(), frames);
  }

  for (int c = 0; c < nOutputs; ++c) {
    T* dst = outputs ? outputs[c] : nullptr;
    if (!dst) continue;
    // Host channels beyond the layout or not connected are silenced rather than left holding
    // earlier data.
    if (c < maxOut && c < nOutConnected) {
      const double* src = outPtrs[static_cast<size_t>(c)];
      for (int i = 0; i < frames; ++i) dst[offset + i] = static_cast<T>(src[i]);
    } else {
      Clear(dst + offset, frames);
    }
  }
}

template <typename T>
void IPlugProcessor::ProcessPieces(T** inputs, int nInputs, T** outputs, int nOutputs,
                                   size_t nFrames) {
  // Positions are counted in size_t: a host block may be longer than an int
  // can count, and a piece never runs past the block's end.
  const size_t piece = static_cast<size_t>(capacity);
  for (size_t offset = 0; offset < nFrames;) {
    // With 512-frame buffers, a block of 1300 frames runs as pieces of 512, 512 and 276, each at
    // its own offset into the host buffers.
    const size_t frames = std::min(piece, nFrames - offset);
    ProcessPiece(inputs, nInputs, outputs, nOutputs, offset, static_cast<int>(frames));
    offset += frames;
  }
}

void IPlugProcessor::ProcessBuffers(float** inputs, int nInputs, float** outputs, int nOutputs,
                                    size_t nFrames) {
  ProcessPieces(inputs, nInputs, outputs, nOutputs, nFrames);
}

void IPlugProcessor::ProcessBuffers(double** inputs, int nInputs, double** outputs, int nOutputs,
                                    size_t nFrames) {
  ProcessPieces(inputs, nInputs, outputs, nOutputs, nFrames);
}
