/*
 * Allocates, zeroes, copies and frees multichannel buffers of doubles. Freeing needs the same
 * channel count that allocation used.
 */
#include "dsp/util/ChannelBuffers.h"

#include <algorithm>

double** AllocChannelBuffers(int32_t frames, int32_t channels) {
  // Negative counts clamp to zero, so new[] always gets a valid size. A zero count still returns
  // an array that must be freed.
  channels = std::max(channels, 0);
  frames = std::max(frames, 0);
  double** buffers = new double*[channels];
  for (int32_t c = 0; c < channels; ++c) buffers[c] = new double[frames]();
  return buffers;
}

void ClearChannelBuffers(double** buffers, int32_t frames, int32_t channels) {
  if (buffers == nullptr || frames <= 0) return;
  for (int32_t c = 0; c < channels; ++c) {
    if (buffers[c] != nullptr) std::fill(buffers[c], buffers[c] + frames, 0.0);
  }
}

void CopyChannelBuffer(const double* source, double* destination, int32_t frames, int32_t offset) {
  if (source == nullptr || destination == nullptr || frames <= 0) return;
  // The offset moves only the destination start, so the destination must hold at least offset plus
  // frames samples.
  std::copy(source, source + frames, destination + offset);
}

void CopyChannelBuffers(double* const* source, double** destination, int32_t frames,
                        int32_t channels, int32_t offset) {
  if (source == nullptr || destination == nullptr) return;
  for (int32_t c = 0; c < channels; ++c) {
    CopyChannelBuffer(source[c], destination[c], frames, offset);
  }
}

void FreeChannelBuffers(double** buffers, int32_t channels) {
  if (buffers == nullptr) return;
  // Deleting a null channel pointer does nothing, so null channels are safe to pass here.
  for (int32_t c = 0; c < channels; ++c) delete[] buffers[c];
  delete[] buffers;
}
