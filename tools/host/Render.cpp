/*
 * Feeds audio files through a plug-in host. ChooseLayout derives the bus widths, and Render widens
 * the files into that many input channels, prepares the host and processes the whole main input
 * block by block into a new buffer. ProcessSilence pushes one silent block through a host that is
 * already prepared.
 */
#include "tools/host/Render.h"

#include "tools/host/HostError.h"

#include <algorithm>
#include <vector>

namespace {

// Appends the file's channels widened to the bus width (mono repeated).
void AddBusChannels(const AudioBuffer& file, int busWidth, size_t frames,
                    std::vector<std::vector<float>>& channels) {
  for (int c = 0; c < busWidth; ++c) {
    const std::vector<float>& source =
        file.channels[static_cast<size_t>(std::min(c, file.NChannels() - 1))];
    std::vector<float> channel(frames, 0.0f);
    std::copy_n(source.begin(), std::min(frames, source.size()), channel.begin());
    channels.push_back(std::move(channel));
  }
}

} // namespace

ChannelLayout ChooseLayout(int mainChannels, int sideChainChannels, int outputs) {
  if (outputs < 1) throw HostError("at least one output is needed");
  if (mainChannels < 1 || mainChannels > 2 || sideChainChannels < 0 || sideChainChannels > 2)
    throw HostError("main and side-chain inputs are mono or stereo files");
  ChannelLayout layout;
  layout.outputs = outputs;
  // Examples as main, side chain, outputs: one output with a mono main and a stereo side chain
  // gives 1, 2, 1; two outputs with a mono side chain give 2, 2, 2.
  layout.mainInputs = outputs == 1 ? 1 : 2;
  if (mainChannels > layout.mainInputs)
    throw HostError("a single output takes a mono input, not a stereo one");
  layout.sideChainInputs = sideChainChannels == 0 ? 0 : outputs == 1 ? sideChainChannels : 2;
  return layout;
}

AudioBuffer Render(PluginHost& host, const AudioBuffer& main, const AudioBuffer* sideChain,
                   int outputs, int blockSize) {
  if (blockSize < 1) throw HostError("the block size must be at least 1");
  if (sideChain != nullptr && sideChain->sampleRate != main.sampleRate)
    throw HostError("the side-chain file has another sample rate than the main input");
  const ChannelLayout layout =
      ChooseLayout(main.NChannels(), sideChain ? sideChain->NChannels() : 0, outputs);
  const size_t frames = main.NFrames();

  std::vector<std::vector<float>> inputs;
  AddBusChannels(main, layout.mainInputs, frames, inputs);
  // The side chain is cut or padded to the main file's length, so the main input alone sets how
  // long the render is.
  if (sideChain != nullptr) AddBusChannels(*sideChain, layout.sideChainInputs, frames, inputs);
  AudioBuffer result(main.sampleRate, outputs, frames);

  host.Prepare(layout, main.sampleRate, blockSize);
  std::vector<const float*> in(inputs.size());
  std::vector<float*> out(static_cast<size_t>(outputs));
  for (size_t pos = 0; pos < frames; pos += static_cast<size_t>(blockSize)) {
    // The last block takes what is left: 1000 frames in blocks of 256 run as 256, 256, 256 and
    // 232.
    int n = static_cast<int>(std::min(frames - pos, static_cast<size_t>(blockSize)));
    for (size_t c = 0; c < inputs.size(); ++c) in[c] = inputs[c].data() + pos;
    for (size_t c = 0; c < out.size(); ++c) out[c] = result.channels[c].data() + pos;
    host.Process(in.data(), out.data(), n);
  }
  return result;
}

void ProcessSilence(PluginHost& host, const ChannelLayout& layout, int frames) {
  const std::vector<float> silence(static_cast<size_t>(frames), 0.0f);
  std::vector<std::vector<float>> outputs(static_cast<size_t>(layout.outputs),
                                          std::vector<float>(static_cast<size_t>(frames)));
  // Every input channel points at the same zeroed buffer; the outputs are scratch and dropped on
  // return.
  std::vector<const float*> in(static_cast<size_t>(layout.TotalInputs()), silence.data());
  std::vector<float*> out;
  for (auto& channel : outputs) out.push_back(channel.data());
  host.Process(in.data(), out.data(), frames);
}
