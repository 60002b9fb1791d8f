/*
 * Converts between sound files and planar float buffers through libsndfile. Reading takes
 * interleaved frames from the library and splits them per channel. Writing interleaves the
 * channels again and stores them as float WAV. The file handle closes itself on every path,
 * including throws.
 */
#include "tools/host/WavIO.h"

#include "tools/host/HostError.h"

#include <sndfile.h>

#include <memory>
#include <vector>

namespace {

// unique_ptr calls this deleter only for a non-null handle, so a failed open is never passed to
// sf_close.
struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

} // namespace

AudioBuffer ReadAudioFile(const std::string& path) {
  SF_INFO info{};
  SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
  // With no handle, sf_strerror(nullptr) reports the error of the failed open.
  if (!file) throw HostError("cannot read " + path + ": " + sf_strerror(nullptr));
  if (info.channels < 1) throw HostError(path + " has no channels");

  std::vector<float> interleaved(static_cast<size_t>(info.frames) *
                                 static_cast<size_t>(info.channels));
  sf_count_t got = sf_readf_float(file.get(), interleaved.data(), info.frames);
  // The buffer is sized by the frames actually read, which may be fewer than the header announced.
  AudioBuffer audio(info.samplerate, info.channels, static_cast<size_t>(got));
  // Frame n of channel c sits at n * channels + c: in a stereo file, frame 3's right sample is
  // interleaved index 7.
  for (sf_count_t n = 0; n < got; ++n)
    for (int c = 0; c < info.channels; ++c)
      audio.channels[static_cast<size_t>(c)][static_cast<size_t>(n)] =
          interleaved[static_cast<size_t>(n) * static_cast<size_t>(info.channels) +
                      static_cast<size_t>(c)];
  return audio;
}

void WriteWavFile(const std::string& path, const AudioBuffer& audio) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(audio.sampleRate);
  info.channels = audio.NChannels();
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  // The empty buffer is refused before sf_open, so no file is created for it.
  if (info.channels < 1) throw HostError("nothing to write to " + path);
  SndfileHandle file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file) throw HostError("cannot write " + path + ": " + sf_strerror(nullptr));

  const size_t frames = audio.NFrames();
  std::vector<float> interleaved(frames * static_cast<size_t>(info.channels));
  for (size_t n = 0; n < frames; ++n)
    for (int c = 0; c < info.channels; ++c)
      interleaved[n * static_cast<size_t>(info.channels) + static_cast<size_t>(c)] =
          audio.channels[static_cast<size_t>(c)][n];
  // A short write is an error, so the file never holds fewer frames than the buffer without the
  // caller hearing of it.
  if (sf_writef_float(file.get(), interleaved.data(), static_cast<sf_count_t>(frames)) !=
      static_cast<sf_count_t>(frames))
    throw HostError("cannot write " + path + ": " + sf_strerror(file.get()));
}
