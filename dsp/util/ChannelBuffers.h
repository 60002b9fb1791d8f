#pragma once

#include <cstdint>

// Multichannel sample buffers: an array of channel pointers, each to an array
// of doubles. Null channels are skipped by every helper.

// Allocates `channels` channels of `frames` zeroed samples; free with FreeChannelBuffers.
double** AllocChannelBuffers(int32_t frames, int32_t channels);
void ClearChannelBuffers(double** buffers, int32_t frames, int32_t channels);
// Copies `frames` samples of each channel to the destination, starting at frame `offset` there.
void CopyChannelBuffers(double* const* source, double** destination, int32_t frames,
                        int32_t channels, int32_t offset);
void CopyChannelBuffer(const double* source, double* destination, int32_t frames, int32_t offset);
void FreeChannelBuffers(double** buffers, int32_t channels);
