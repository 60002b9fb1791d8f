#pragma once

#include "dsp/util/ChainModule.h"
#include "dsp/util/ModuleList.h"

#include <cstdint>
#include <memory>

// A chain of processing modules run one after the other over a block of
// channel buffers. The settings are pushed into every module by
// SetChainSettings; channelCount also sizes the chain's temporary buffers.
struct ModuleChain {
  int32_t channelCount = 0;
  int32_t frameSetting = 0;
  double rateSetting = 0.0;
  std::unique_ptr<ModuleList> modules;
};

// Gives the chain an empty module list that destroys its modules through
// their virtual destructors.
void CreateModuleChain(ModuleChain& chain);
// Releases the list with its nodes and, by its ownership mode, its modules.
void DestroyModuleChain(ModuleChain& chain);
// Appends the module; false (the module stays the caller's) when the chain has
// no list or the module is null.
bool AddModule(ModuleChain& chain, ChainModule* module);
// The module at the index, or null when there is none.
ChainModule* GetModule(ModuleChain& chain, int32_t index);
int32_t GetModuleCount(const ModuleChain& chain);
void SetChainSettings(ModuleChain& chain, int32_t channelCount, int32_t frameSetting,
                      double rateSetting);
// Runs every active module in list order, each taking the previous one's
// output. Without modules the input is copied to the output; with modules but
// none active the output is not written.
void ProcessModuleChain(ModuleChain& chain, double** inputs, double** outputs, int32_t frames);
