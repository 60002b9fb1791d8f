#pragma once

#include <cstdint>

// AAX stem formats: the channel layout of an audio connection. Only the plain
// formats of one to eight channels exist here; every other channel count has
// no stem format.
constexpr uint32_t AAX_eStemFormat_None = 0xFF9C0000u;

// The stem format of a connection with the given number of channels.
constexpr uint32_t AAXStemFormatForChannels(int channels) {
  constexpr uint32_t kByChannels[9] = {AAX_eStemFormat_None, 0x00000001u, 0x00010002u,
                                       0x00020003u,          0x00040004u, 0x00050005u,
                                       0x00060006u,          0x00080007u, 0x000C0008u};
  return (channels >= 1 && channels <= 8) ? kByChannels[channels] : AAX_eStemFormat_None;
}
