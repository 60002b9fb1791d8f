/*
 * Implements the AAX parameters part on top of the framework's plug-in and processor bases. Host
 * identifiers decode to parameter indexes, with one extra index after the last parameter for the
 * bypass. Host updates, GUI notifications and plug-in-side changes all go through hostValues,
 * which has one atomic slot per index. State goes out and comes in as a single chunk named by the
 * plug-in's unique ID, built in a new ByteBlock on each call. EffectInit brings the sample rate,
 * the block size and the host slots in line with the plug-in before audio runs.
 */
#include "framework/aax/IPlugAAX.h"

#include "framework/aax/AAXObjectCount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The blocks built for a state call grow in steps of this many bytes.
constexpr int kChunkGrowth = 4096;

} // namespace

// hostValues gets NParams() + 1 slots so the bypass, at index NParams(), has one too. renderInputs
// holds one pointer per input channel of the processor's maximum, which bounds what RenderAudio
// can pass.
IPlugAAX::IPlugAAX(const InstanceInfo& info, const PluginConfig& config)
    : IPlugAPIBase(config), IPlugProcessor(config), instanceInfo(info),
      hostValues(new std::atomic<double>[static_cast<size_t>(NParams()) + 1]),
      renderInputs(static_cast<size_t>(MaxNChannels(true)), nullptr) {
  // Each slot stays 0 until EffectInit copies in the parameters' real normalised values.
  for (int i = 0; i <= NParams(); ++i) hostValues[static_cast<size_t>(i)].store(0.0);
  // Size the conversion buffers now; the block size itself stays unset (0).
  SetBlockSize(kMaxPreparedBlock);
  // Because this leaves 0, a host whose EffectInit passes maxBlockSize 0 gets the reset in
  // RenderAudio on its first nonzero block.
  SetBlockSize(0);
  // Matched by the release in the destructor; the library may be unloaded only while the total is
  // 0.
  AAXObjectCreated();
}

IPlugAAX::~IPlugAAX() {
  AAXObjectReleased();
}

std::string IPlugAAX::ParamIdentifier(int paramIdx) {
  // Index 3 becomes "3"; IndexOfIdentifier accepts exactly these texts back.
  return std::to_string(paramIdx);
}

int IPlugAAX::IndexOfIdentifier(const char* identifier) const {
  if (identifier == nullptr || identifier[0] == '\0') return -1;
  if (std::strcmp(identifier, kMasterBypassID) == 0) return BypassIndex();
  const size_t length = std::strlen(identifier);
  // A leading zero is refused except in "0" itself, so "07" cannot stand for the same parameter as
  // "7".
  if (length > 1 && identifier[0] == '0') return -1; // one text per index
  int index = -1;
  auto [end, error] = std::from_chars(identifier, identifier + length, index);
  // Trailing characters, as in "3a", leave end short of the text, and an overflowing number sets
  // error; both give -1. "-1" parses but fails the range test.
  if (error != std::errc() || end != identifier + length) return -1;
  return (index >= 0 && index < NParams()) ? index : -1;
}

void IPlugAAX::StoreHostValue(int index, double normalized) {
  // Values are clamped first, so a host sending 1.2 reads back 1.0. With relaxed order a reader
  // sees a recent value, but nothing else is ordered with it.
  hostValues[static_cast<size_t>(index)].store(std::clamp(normalized, 0.0, 1.0),
                                               std::memory_order_relaxed);
}

AAXResult IPlugAAX::EffectInit(const AAXHostContext& context) {
  if (context.maxBlockSize < 0) return AAX_ERROR_INVALID_ARGUMENT;
  // AAX runs only inside Pro Tools.
  SetHost("ProTools", 0);
  if (context.sampleRate > 0.0) SetSampleRate(context.sampleRate);
  // preparedFrames only grows. A host announcing 8192 frames raises the cap that RenderAudio uses
  // from 4096 to 8192, while 1024 leaves it at 4096.
  if (context.maxBlockSize > preparedFrames.load()) preparedFrames.store(context.maxBlockSize);
  SetBlockSize(context.maxBlockSize);
  // Seeds each slot from the plug-in's current value, so reads answer with the plug-in's state and
  // not the constructor's 0.
  for (int i = 0; i < NParams(); ++i) {
    const IParam* param = GetParam(i);
    StoreHostValue(i, param->NormalizeValue(param->Value()));
  }
  StoreHostValue(BypassIndex(), GetBypassed() ? 1.0 : 0.0);
  // The reset comes last so that processing starts from the new rate and block size.
  ResetProcessing();
  return AAX_SUCCESS;
}

// The count includes the bypass: 5 parameters give 6, with indexes 0 to 5.
AAXResult IPlugAAX::GetNumberOfParameters(int32_t* count) const {
  if (count == nullptr) return AAX_ERROR_NULL_OBJECT;
  *count = NParams() + 1;
  return AAX_SUCCESS;
}

AAXResult IPlugAAX::GetParameterDescription(int32_t index,
                                            AAXParameterDescription* description) const {
  if (description == nullptr) return AAX_ERROR_NULL_OBJECT;
  // index == NParams() passes here because it is the bypass.
  if (index < 0 || index > NParams()) return AAX_ERROR_UNKNOWN_PARAMETER;
  AAXParameterDescription d;
  if (index == BypassIndex()) {
    d.identifier = kMasterBypassID;
    d.name = "Master Bypass";
    // The bypass is a two-entry list; minValue and maxValue keep their defaults 0 and 1, matching
    // "Off" and "On".
    d.kind = AAXParameterDescription::kList;
    d.valueTexts = {"Off", "On"};
  } else {
    const IParam* param = GetParam(index);
    d.identifier = ParamIdentifier(index);
    d.name = param->GetParamName();
    d.unitLabel = param->GetUnitLabel();
    d.minValue = param->MinValue();
    d.maxValue = param->MaxValue();
    d.defaultNormalized = param->NormalizeValue(param->DefaultValue());
    d.automatable = !param->HasFlag(IParam::NotAutomatable);
    // Bool and enum parameters become lists with one text per value; every other type stays
    // kNumber with no value texts.
    if (param->Type() == IParam::kTypeBool || param->Type() == IParam::kTypeEnum) {
      d.kind = AAXParameterDescription::kList;
      for (int k = 0; k < param->CountValueTexts(); ++k)
        d.valueTexts.emplace_back(param->GetValueTextAt(k));
    }
  }
  *description = std::move(d);
  return AAX_SUCCESS;
}

// Answers from the host slot, not from the parameter itself.
AAXResult IPlugAAX::GetParameterNormalizedValue(const char* identifier, double* value) const {
  if (value == nullptr) return AAX_ERROR_NULL_OBJECT;
  const int index = IndexOfIdentifier(identifier);
  if (index < 0) return AAX_ERROR_UNKNOWN_PARAMETER;
  *value = hostValues[static_cast<size_t>(index)].load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAXResult IPlugAAX::UpdateParameterNormalizedValue(const char* identifier, double value) {
  const int index = IndexOfIdentifier(identifier);
  if (index < 0) return AAX_ERROR_UNKNOWN_PARAMETER;
  // NaN is refused because std::clamp would pass it through unchanged; infinities clamp to 0 or 1.
  if (std::isnan(value)) return AAX_ERROR_INVALID_ARGUMENT;
  StoreHostValue(index, value);
  // For the bypass, 0.5 and above turns it on; no parameter or OnParamChange call is involved.
  if (index == BypassIndex()) {
    SetBypassed(value >= 0.5);
    return AAX_SUCCESS;
  }
  // The parameter gets the same clamp as the slot, so the two agree.
  SetParameterFromHost(index, std::clamp(value, 0.0, 1.0));
  OnParamChange(index, kHost, -1);
  return AAX_SUCCESS;
}

AAXResult IPlugAAX::OnGUIParameterUpdated(const char* identifier) {
  const int index = IndexOfIdentifier(identifier);
  if (index < 0) return AAX_ERROR_UNKNOWN_PARAMETER;
  // The layer's own bypass reaches no handler.
  if (index == BypassIndex()) return AAX_SUCCESS;
  // Takes the value from the host slot, because the notification carries only the identifier.
  SetParameterFromHost(index, hostValues[static_cast<size_t>(index)].load());
  OnParamChange(index, kHost, -1);
  return AAX_SUCCESS;
}

AAXResult IPlugAAX::GetParameterValueFromNormalized(const char* identifier, double normalized,
                                                    double* value) const {
  if (value == nullptr) return AAX_ERROR_NULL_OBJECT;
  const int index = IndexOfIdentifier(identifier);
  if (index < 0) return AAX_ERROR_UNKNOWN_PARAMETER;
  // The bypass uses a 0.5 threshold in both directions, so both its plain and normalised values
  // are 0 or 1.
  if (index == BypassIndex())
    *value = normalized >= 0.5 ? 1.0 : 0.0;
  else
    *value = GetParam(index)->DenormalizeValue(normalized);
  return AAX_SUCCESS;
}

AAXResult IPlugAAX::GetParameterNormalizedFromValue(const char* identifier, double value,
                                                    double* normalized) const {
  if (normalized == nullptr) return AAX_ERROR_NULL_OBJECT;
  const int index = IndexOfIdentifier(identifier);
  if (index < 0) return AAX_ERROR_UNKNOWN_PARAMETER;
  if (index == BypassIndex())
    *normalized = value >= 0.5 ? 1.0 : 0.0;
  else
    *normalized = GetParam(index)->NormalizeValue(value);
  return AAX_SUCCESS;
}

// Only indexes 0 to NParams() - 1 are mirrored; the bypass slot is written only by EffectInit and
// host updates.
void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue, bool) {
  if (paramIdx >= 0 && paramIdx < NParams()) StoreHostValue(paramIdx, normalizedValue);
}

AAXResult IPlugAAX::GetNumberOfChunks(int32_t* count) const {
  if (count == nullptr) return AAX_ERROR_NULL_OBJECT;
  *count = 1;
  return AAX_SUCCESS;
}

AAXResult IPlugAAX::GetChunkIDFromIndex(int32_t index, int32_t* chunkID) const {
  if (chunkID == nullptr) return AAX_ERROR_NULL_OBJECT;
  if (index != 0) return AAX_ERROR_INVALID_CHUNK_INDEX;
  *chunkID = GetUniqueID();
  return AAX_SUCCESS;
}

AAXResult IPlugAAX::GetChunkSize(int32_t chunkID, uint32_t* size) const {
  if (size == nullptr) return AAX_ERROR_NULL_OBJECT;
  // An unknown chunk ID also sets *size to 0.
  if (chunkID != GetUniqueID()) {
    *size = 0;
    return AAX_ERROR_INVALID_CHUNK_ID;
  }
  // The state is serialised here only to measure it, and GetChunk serialises it again. The two
  // sizes agree only while the state does not change between the calls.
  ByteBlock chunk(kChunkGrowth);
  // A state writer that fails leaves the size as the host gave it.
  if (SerializeStateChunk(chunk)) *size = static_cast<uint32_t>(chunk.Size());
  return AAX_SUCCESS;
}

AAXResult IPlugAAX::GetChunk(int32_t chunkID, void* data, uint32_t capacity, uint32_t* size) const {
  if (size == nullptr) return AAX_ERROR_NULL_OBJECT;
  if (chunkID != GetUniqueID()) return AAX_ERROR_INVALID_CHUNK_ID;
  ByteBlock chunk(kChunkGrowth);
  if (!SerializeStateChunk(chunk)) return AAX_ERROR_INVALID_CHUNK_ID;
  *size = static_cast<uint32_t>(chunk.Size());
  // *size is already set, so a host with too small a buffer learns the length it needs. For
  // example, a 3000-byte state with capacity 2048 returns AAX_ERROR_BUFFER_TOO_SMALL with *size
  // 3000.
  if (data == nullptr || capacity < *size) return AAX_ERROR_BUFFER_TOO_SMALL;
  std::memcpy(data, chunk.GetData(), *size);
  return AAX_SUCCESS;
}

AAXResult IPlugAAX::SetChunk(int32_t chunkID, const void* data, uint32_t size) {
  if (chunkID != GetUniqueID()) return AAX_ERROR_INVALID_CHUNK_ID;
  // A null pointer with size 0 is an empty chunk, which must still pass CheckStateChunk.
  if (data == nullptr && size > 0) return AAX_ERROR_NULL_OBJECT;
  // A larger size would not fit the int that PutBytes takes.
  if (size > static_cast<uint32_t>(INT32_MAX)) return AAX_ERROR_INVALID_ARGUMENT;
  ByteBlock chunk(kChunkGrowth);
  if (size > 0) chunk.PutBytes(data, static_cast<int>(size));
  // A chunk whose header does not check out is refused before anything changes.
  if (!CheckStateChunk(chunk, 0)) return AAX_ERROR_INVALID_ARGUMENT;
  UnserializeStateChunk(chunk, 0);
  SendAllParamsToHostAndUI();
  // The count rises only when a load succeeds.
  changeCount.fetch_add(1, std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAXResult IPlugAAX::GetNumberOfChanges(int32_t* count) const {
  if (count == nullptr) return AAX_ERROR_NULL_OBJECT;
  *count = changeCount.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAXResult IPlugAAX::RenderAudio(float* const* inputs, int32_t nInputs, float* sideChain,
                                float* const* outputs, int32_t nOutputs, int32_t nFrames) {
  // Negative counts are refused; an empty block returns without touching the processing.
  if (nInputs < 0 || nOutputs < 0 || nFrames < 0) return AAX_ERROR_INVALID_ARGUMENT;
  if (nFrames == 0) return AAX_SUCCESS;
  // A longer block than the set block size resets the processing here, on the
  // audio thread; the buffers are already prepared for it.
  const int frames = std::min<int>(nFrames, preparedFrames.load(std::memory_order_relaxed));
  // frames is capped at preparedFrames: with the cap at 4096, a 6000-frame block raises the block
  // size only to 4096. A shorter block after a longer one causes no reset.
  if (frames > GetBlockSize()) {
    SetBlockSize(frames);
    ResetProcessing();
  }
  const int maxInputs = static_cast<int>(renderInputs.size());
  int nConnected = 0;
  // Main inputs fill renderInputs first, up to its size, and further inputs are dropped. A null
  // inputs array still fills nInputs slots, each null.
  for (int c = 0; c < nInputs && nConnected < maxInputs; ++c)
    renderInputs[static_cast<size_t>(nConnected++)] = inputs ? inputs[c] : nullptr;
  // The side chain takes the slot after the main inputs only if one is left. With room for 2 and 2
  // main inputs, it is dropped.
  if (sideChain != nullptr && nConnected < maxInputs)
    renderInputs[static_cast<size_t>(nConnected++)] = sideChain;
  // The processor is given the count actually placed in renderInputs, side chain included.
  SetChannelsConnected(nConnected, nOutputs);
  // ProcessBuffers takes float**, while the interface passes pointers to const pointers.
  ProcessBuffers(renderInputs.data(), nConnected, const_cast<float**>(outputs), nOutputs, nFrames);
  return AAX_SUCCESS;
}
