#pragma once

#include "framework/IPlugAPIBase.h"
#include "framework/IPlugProcessor.h"
#include "framework/InstanceInfo.h"
#include "framework/aax/AAX_CIPlugParameters.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The plug-in base of the AAX build: the host-facing parameters part of the
// effect, the framework's parameter and state bookkeeping and the processor.
//
// The host knows parameter i by the decimal text of i, and the layer's own
// bypass parameter "Master Bypass" by kMasterBypassID. The layer keeps the
// host's normalised value of every parameter: host changes write it, and so
// does the plug-in side when it tells the host of a change.
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters {
public:
  static constexpr const char* kMasterBypassID = "MasterBypass";
  // Conversion buffers are prepared for blocks of this many frames before any
  // audio arrives, so the process call never allocates; longer blocks are
  // processed in pieces.
  static constexpr int kMaxPreparedBlock = 4096;

  IPlugAAX(const InstanceInfo& info, const PluginConfig& config);
  ~IPlugAAX() override;

  const InstanceInfo& GetInstanceInfo() const { return instanceInfo; }
  // The identifier text of parameter paramIdx.
  static std::string ParamIdentifier(int paramIdx);

  // --- AAX_CIPlugParameters ---
  AAXResult EffectInit(const AAXHostContext& context) override;
  AAXResult GetNumberOfParameters(int32_t* count) const override;
  AAXResult GetParameterDescription(int32_t index,
                                    AAXParameterDescription* description) const override;
  AAXResult GetParameterNormalizedValue(const char* identifier, double* value) const override;
  AAXResult UpdateParameterNormalizedValue(const char* identifier, double value) override;
  AAXResult GetParameterValueFromNormalized(const char* identifier, double normalized,
                                            double* value) const override;
  AAXResult GetParameterNormalizedFromValue(const char* identifier, double value,
                                            double* normalized) const override;
  AAXResult GetNumberOfChunks(int32_t* count) const override;
  AAXResult GetChunkIDFromIndex(int32_t index, int32_t* chunkID) const override;
  AAXResult GetChunkSize(int32_t chunkID, uint32_t* size) const override;
  AAXResult GetChunk(int32_t chunkID, void* data, uint32_t capacity, uint32_t* size) const override;
  AAXResult SetChunk(int32_t chunkID, const void* data, uint32_t size) override;
  AAXResult GetNumberOfChanges(int32_t* count) const override;
  AAXResult RenderAudio(float* const* inputs, int32_t nInputs, float* sideChain,
                        float* const* outputs, int32_t nOutputs, int32_t nFrames) override;

  // --- Called by the framework's GUI object ---
  // The GUI's parameter-updated notification: the parameter takes the host's
  // value, is queued for the editor and reaches OnParamChange as a host change.
  AAXResult OnGUIParameterUpdated(const char* identifier);

protected:
  // The plug-in side changed a parameter: the host's parameter of the same
  // identifier takes the normalised value.
  void InformHostOfParamChange(int paramIdx, double normalizedValue, bool edit) override;

private:
  // The parameter index of an identifier: 0 to NParams() - 1, NParams() for
  // the bypass parameter, -1 for an unknown identifier.
  int IndexOfIdentifier(const char* identifier) const;
  int BypassIndex() const { return NParams(); }
  void StoreHostValue(int index, double normalized);

  InstanceInfo instanceInfo;
  // The host's normalised value per parameter, then the bypass parameter's.
  std::unique_ptr<std::atomic<double>[]> hostValues;
  std::atomic<int32_t> changeCount{0};
  std::atomic<int> preparedFrames{kMaxPreparedBlock};
  // The block's input channels as the processor sees them: the main inputs,
  // then the side chain. Sized at construction.
  std::vector<float*> renderInputs;
};
