/*
 * Runs a list of modules over channel buffers in sequence. CreateModuleChain sets a chain up and
 * AddModule fills it. SetChainSettings keeps the channel count, frame and rate settings on the
 * chain and pushes them into each module. ProcessModuleChain then passes one temporary buffer set
 * from module to module. DestroyModuleChain drops the list, which releases the modules by the
 * list's ownership mode.
 */
#include "dsp/util/ModuleChain.h"

#include "dsp/util/ChannelBuffers.h"

void CreateModuleChain(ModuleChain& chain) {
  // Assigning a new list destroys any list the chain already held, and with it that list's modules
  // by its ownership mode.
  chain.modules = std::make_unique<ModuleList>();
}

void DestroyModuleChain(ModuleChain& chain) {
  chain.modules.reset();
}

bool AddModule(ModuleChain& chain, ChainModule* module) {
  if (chain.modules == nullptr || module == nullptr) return false;
  chain.modules->Append(module);
  return true;
}

ChainModule* GetModule(ModuleChain& chain, int32_t index) {
  return chain.modules != nullptr ? chain.modules->At(index) : nullptr;
}

int32_t GetModuleCount(const ModuleChain& chain) {
  return chain.modules != nullptr ? chain.modules->Count() : 0;
}

void SetChainSettings(ModuleChain& chain, int32_t channelCount, int32_t frameSetting,
                      double rateSetting) {
  chain.channelCount = channelCount;
  chain.frameSetting = frameSetting;
  chain.rateSetting = rateSetting;
  // GetModule is asked for indices in rising order, so the list's cursor moves one node per call;
  // AddModule refuses null, so every module reached here is non-null.
  for (int32_t i = 0; i < GetModuleCount(chain); ++i) {
    ChainModule* module = GetModule(chain, i);
    module->SetChannelCount(channelCount);
    module->SetFrameSetting(frameSetting);
    module->SetRateSetting(rateSetting);
  }
}

void ProcessModuleChain(ModuleChain& chain, double** inputs, double** outputs, int32_t frames) {
  if (frames <= 0) return;
  // The temporaries and the copies are sized by the chain's stored channel count, so
  // SetChainSettings must first have set it to the buffers' real channel count.
  const int32_t channels = chain.channelCount;
  const int32_t moduleCount = GetModuleCount(chain);
  if (moduleCount == 0) {
    CopyChannelBuffers(inputs, outputs, frames, channels, 0);
    return;
  }
  // Each active module reads the temporaries and writes the output; the output
  // is then copied back so the next module takes it as its input.
  double** temporaries = AllocChannelBuffers(frames, channels);
  CopyChannelBuffers(inputs, temporaries, frames, channels, 0);
  for (int32_t i = 0; i < moduleCount; ++i) {
    ChainModule* module = GetModule(chain, i);
    if (!module->IsActive()) continue;
    module->Process(temporaries, outputs, frames);
    // Copying the output back makes it the next active module's input; inactive modules are
    // skipped without touching either buffer.
    CopyChannelBuffers(outputs, temporaries, frames, channels, 0);
  }
  FreeChannelBuffers(temporaries, channels);
}
