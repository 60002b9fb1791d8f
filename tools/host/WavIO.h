#pragma once

#include "tools/host/AudioBuffer.h"

#include <string>

// Reads any sound file libsndfile knows into planar 32-bit samples; throws
// HostError when the file cannot be read.
AudioBuffer ReadAudioFile(const std::string& path);

// Writes a WAV file of 32-bit float samples, so the plug-in's output is kept
// bit for bit; throws HostError when the file cannot be written.
void WriteWavFile(const std::string& path, const AudioBuffer& audio);
