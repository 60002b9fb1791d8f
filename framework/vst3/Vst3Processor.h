/*
 * Declares the audio-processing contract of the VST 3 interface in plain C++: the set-up record
 * for setupProcessing, the per-block ProcessData with its bus buffers, and the queues of parameter
 * changes that come with a block. A host configures the processor through setBusArrangements and
 * setupProcessing, switches it with setProcessing and calls process for each block.
 * inputParameterChanges holds one IParamValueQueue per changed parameter, each holding points
 * ordered by sample offset. The asserts at the end fix every record to the host's layout with
 * 8-byte pointers.
 */
#pragma once

// The audio processor: set-up, speaker arrangements, the block record and the
// parameter-change queues that arrive with it.

#include "framework/vst3/Vst3Base.h"

#include <cstddef>

namespace vst3 {

enum SymbolicSampleSizes : int32_t { kSample32 = 0, kSample64 = 1 };
enum ProcessModes : int32_t { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
// Return values for getTailSamples: kNoTail means no tail, and kInfiniteTail is the largest
// uint32_t.
enum : uint32_t { kNoTail = 0, kInfiniteTail = 0xFFFFFFFF };

// Speaker arrangements are bit sets; the channel count is the number of set bits.
namespace SpeakerArr {
inline constexpr SpeakerArrangement kEmpty = 0;
inline constexpr SpeakerArrangement kMono = 0x80000;
inline constexpr SpeakerArrangement kStereo = 0x3;
} // namespace SpeakerArr

// Counts the set bits with a GCC/Clang builtin. kMono has one bit set and gives 1, kStereo (0x3)
// has two and gives 2, and kEmpty gives 0.
inline int32_t ChannelCount(SpeakerArrangement arrangement) {
  return static_cast<int32_t>(__builtin_popcountll(arrangement));
}

struct ProcessSetup {
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t maxSamplesPerBlock;
  SampleRate sampleRate;
};

struct AudioBusBuffers {
  int32_t numChannels;
  uint64_t silenceFlags;
  // Which of the two pointers is valid follows the block's symbolicSampleSize, kSample32 or
  // kSample64. Both share the same 8 bytes at offset 16.
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

class IParameterChanges;
class IEventList;
struct ProcessContext;

struct ProcessData {
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t numSamples;
  int32_t numInputs;
  int32_t numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

// One parameter's points within a block: sample offsets and normalised values.
class IParamValueQueue : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

  virtual ParamID getParameterId() = 0;
  virtual int32_t getPointCount() = 0;
  virtual tresult getPoint(int32_t index, int32_t& sampleOffset, ParamValue& value) = 0;
  virtual tresult addPoint(int32_t sampleOffset, ParamValue value, int32_t& index) = 0;

protected:
  ~IParamValueQueue() = default;
};

class IParameterChanges : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

  virtual int32_t getParameterCount() = 0;
  virtual IParamValueQueue* getParameterData(int32_t index) = 0;
  virtual IParamValueQueue* addParameterData(const ParamID& id, int32_t& index) = 0;

protected:
  ~IParameterChanges() = default;
};

class IAudioProcessor : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32_t numIns,
                                     SpeakerArrangement* outputs, int32_t numOuts) = 0;
  virtual tresult getBusArrangement(BusDirection dir, int32_t index,
                                    SpeakerArrangement& arrangement) = 0;
  virtual tresult canProcessSampleSize(int32_t symbolicSampleSize) = 0;
  virtual uint32_t getLatencySamples() = 0;
  virtual tresult setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult setProcessing(TBool state) = 0;
  virtual tresult process(ProcessData& data) = 0;
  virtual uint32_t getTailSamples() = 0;

protected:
  ~IAudioProcessor() = default;
};

// Which transport and tempo data the processor wants in its process context.
class IProcessContextRequirements : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

  virtual uint32_t getProcessContextRequirements() = 0;

protected:
  ~IProcessContextRequirements() = default;
};

// The offsets show the padding. In ProcessSetup three int32_t end at 12 and the 8-byte sampleRate
// aligns to 16. In AudioBusBuffers silenceFlags aligns to 8 after the single int32_t. In
// ProcessData five int32_t end at 20, so the seven 8-byte pointers run from 24 to 80.
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 16);
static_assert(sizeof(ProcessData) == 80 && offsetof(ProcessData, numOutputs) == 16 &&
              offsetof(ProcessData, inputs) == 24 && offsetof(ProcessData, outputs) == 32 &&
              offsetof(ProcessData, inputParameterChanges) == 40 &&
              offsetof(ProcessData, outputParameterChanges) == 48 &&
              offsetof(ProcessData, inputEvents) == 56 &&
              offsetof(ProcessData, outputEvents) == 64 &&
              offsetof(ProcessData, processContext) == 72);

} // namespace vst3
