#pragma once

#include "tools/host/AudioBuffer.h"
#include "tools/host/PluginHost.h"

// The buses for the given input files and output count: the main bus is mono
// only for a single output, stereo otherwise (a mono file feeds both sides);
// the side-chain bus follows the main bus's width, or its own file's width
// with a single output. sideChainChannels 0 leaves the side chain unconnected.
// Throws HostError for a file the buses cannot carry.
ChannelLayout ChooseLayout(int mainChannels, int sideChainChannels, int outputs);

// Prepares the host for the files and runs the whole main input through it in
// blocks of blockSize frames. A shorter side-chain file is padded with
// silence. Returns the outputs at the input's sample rate.
AudioBuffer Render(PluginHost& host, const AudioBuffer& main, const AudioBuffer* sideChain,
                   int outputs, int blockSize);

// Runs one block of silence through a prepared host, as a host that is
// playing does between changes: parameter changes set on the host reach the
// processor with it.
void ProcessSilence(PluginHost& host, const ChannelLayout& layout, int frames);
