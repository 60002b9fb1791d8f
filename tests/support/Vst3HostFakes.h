/*
 * Host-side fakes for VST 3 plug-in tests. Every fake gets addRef and release from one macro,
 * backed by a RefCounted member that only counts and never frees, so the objects can live on the
 * test's stack. HostContext answers interface queries and keeps the last timer registered with it.
 * MemoryStream reads and writes one growable byte vector at a shared position. ParamChanges owns
 * its ParamQueue objects, and AudioBlock owns the sample storage. AudioBlock::Data joins them by
 * putting the change lists and the bus buffers into one process record.
 */
#pragma once

// Small host-side objects for driving a VST 3 plug-in the way a host does:
// a host context (application name, optional run loop), a memory stream, the
// parameter-change queues of a block, a component handler that records what
// the plug-in tells the host, and a block of audio buffers.

#include "framework/vst3/Vst3Component.h"
#include "framework/vst3/Vst3Controller.h"
#include "framework/vst3/Vst3Host.h"
#include "framework/vst3/Vst3Processor.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace fakes {

// Reference counting for objects that live on the test's stack: the count is
// only checked, never used to delete.
class RefCounted {
public:
  // Counts start at 1, the owner's own reference. A balanced test ends where it began: a
  // successful queryInterface takes the count to 2 and the matching release brings it back to 1.
  uint32_t AddRef() { return ++refs; }
  uint32_t Release() { return --refs; }
  uint32_t Refs() const { return refs; }

private:
  uint32_t refs = 1;
};

// Pasted into each fake so that addRef and release forward to its counter member. It is undefined
// at the end of the namespace, so files that include this header never see it.
#define FAKES_REFCOUNT                                                                             \
  uint32_t addRef() override {                                                                     \
    return counter.AddRef();                                                                       \
  }                                                                                                \
  uint32_t release() override {                                                                    \
    return counter.Release();                                                                      \
  }                                                                                                \
  RefCounted counter;

// The host context given to initialize: the host application and, when asked
// for, a run loop that records the timers registered with it.
class HostContext : public vst3::IHostApplication, public vst3::Linux::IRunLoop {
public:
  explicit HostContext(std::u16string name, bool offersRunLoop = false)
      : name(std::move(name)), offersRunLoop(offersRunLoop) {}

  // FUnknown and IHostApplication both resolve to the IHostApplication base. The Linux run loop is
  // found only when offersRunLoop was set, so a test can offer a host with or without one.
  vst3::tresult queryInterface(const vst3::TUID queried, void** obj) override {
    if (vst3::FUnknown::iid.Matches(queried) || vst3::IHostApplication::iid.Matches(queried)) {
      *obj = static_cast<vst3::IHostApplication*>(this);
    } else if (offersRunLoop && vst3::Linux::IRunLoop::iid.Matches(queried)) {
      *obj = static_cast<vst3::Linux::IRunLoop*>(this);
    } else {
      *obj = nullptr;
      return vst3::kNoInterface;
    }
    // Reached from either success branch. A failed query has already returned kNoInterface and
    // added no reference.
    counter.AddRef();
    return vst3::kResultOk;
  }
  FAKES_REFCOUNT

  vst3::tresult getName(vst3::String128 out) override {
    // String128 holds 128 UTF-16 units, so at most 127 are copied and the last slot takes the
    // terminator. A 200-unit name comes out as its first 127 units followed by out[127] = 0.
    size_t n = std::min<size_t>(name.size(), 127);
    std::copy_n(name.data(), n, out);
    out[n] = 0;
    return vst3::kResultOk;
  }
  vst3::tresult createInstance(vst3::TUID, vst3::TUID, void** obj) override {
    *obj = nullptr;
    return vst3::kNotImplemented;
  }

  // File-descriptor event handlers are refused; this run loop keeps timers only.
  vst3::tresult registerEventHandler(vst3::Linux::IEventHandler*, int) override {
    return vst3::kNotImplemented;
  }
  vst3::tresult unregisterEventHandler(vst3::Linux::IEventHandler*) override {
    return vst3::kNotImplemented;
  }
  // Only one timer is kept: a second registration replaces the first without error, and timerMs
  // holds the latest interval.
  vst3::tresult registerTimer(vst3::Linux::ITimerHandler* handler, uint64_t ms) override {
    timer = handler;
    timerMs = ms;
    return vst3::kResultOk;
  }
  vst3::tresult unregisterTimer(vst3::Linux::ITimerHandler* handler) override {
    // Only the handler recorded by registerTimer can be removed. Any other pointer gets
    // kInvalidArgument and leaves the recorded timer in place.
    if (handler != timer) return vst3::kInvalidArgument;
    timer = nullptr;
    return vst3::kResultOk;
  }

  std::u16string name;
  bool offersRunLoop;
  vst3::Linux::ITimerHandler* timer = nullptr;
  uint64_t timerMs = 0;
};

// A memory stream. Reads hand out at most readLimit bytes per call; with
// failReads every read reports an error after delivering its bytes.
class MemoryStream : public vst3::IBStream {
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

  vst3::tresult queryInterface(const vst3::TUID queried, void** obj) override {
    if (vst3::FUnknown::iid.Matches(queried) || vst3::IBStream::iid.Matches(queried)) {
      counter.AddRef();
      *obj = static_cast<vst3::IBStream*>(this);
      return vst3::kResultOk;
    }
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  FAKES_REFCOUNT

  vst3::tresult read(void* buffer, int32_t numBytes, int32_t* numBytesRead) override {
    ++reads;
    // The byte count is the smallest of the request, readLimit and the bytes left, and never below
    // 0, so a negative request reads nothing. With 10 bytes, position 6, a request of 8 and
    // readLimit 3, the read returns 3 bytes; the next one returns 1.
    int32_t n = std::max(0, std::min({numBytes, readLimit, Available()}));
    if (n > 0) std::memcpy(buffer, data.data() + position, static_cast<size_t>(n));
    position += n;
    if (numBytesRead) *numBytesRead = n;
    // With failReads set, the bytes are still copied, the position still advances and the count is
    // still reported. The plug-in sees partial data together with an error code.
    return failReads ? vst3::kInternalError : vst3::kResultOk;
  }
  vst3::tresult write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) override {
    // A failed write leaves both data and position untouched.
    if (failWrites || numBytes < 0) return vst3::kInternalError;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // The vector grows only when the write runs past its end; writes inside the data overwrite in
    // place. With 4 bytes at position 2, writing 5 bytes leaves a size of 7.
    data.resize(std::max(data.size(), static_cast<size_t>(position + numBytes)));
    std::copy_n(bytes, numBytes, data.begin() + position);
    position += numBytes;
    if (numBytesWritten) *numBytesWritten = numBytes;
    return vst3::kResultOk;
  }
  vst3::tresult seek(int64_t pos, int32_t mode, int64_t* result) override {
    // kIBSeekSet counts from 0 and kIBSeekCur from the current position; any other mode counts
    // from the end. With 10 bytes, seeking -3 from the end lands on 7.
    int64_t base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : Size();
    int64_t target = base + pos;
    // Targets outside 0..Size() are refused and the position stays where it was. Seeking exactly
    // to Size() is allowed and leaves nothing to read.
    if (target < 0 || target > Size()) return vst3::kInvalidArgument;
    position = static_cast<int32_t>(target);
    if (result) *result = position;
    return vst3::kResultOk;
  }
  vst3::tresult tell(int64_t* pos) override {
    if (pos) *pos = position;
    return vst3::kResultOk;
  }

  int32_t Size() const { return static_cast<int32_t>(data.size()); }
  int32_t Available() const { return Size() - position; }
  // Needed between writing a state and reading it back, because reads and writes share one
  // position.
  void Rewind() { position = 0; }

  std::vector<uint8_t> data;
  int32_t position = 0;
  // Caps the bytes a single read hands out; lowering it makes the plug-in loop over short reads.
  int32_t readLimit = 1 << 30;
  bool failReads = false;
  bool failWrites = false;
  // Counts every read call, including failed and empty ones.
  int reads = 0;
};

// One parameter's points within a block.
class ParamQueue : public vst3::IParamValueQueue {
public:
  explicit ParamQueue(vst3::ParamID id) : id(id) {}

  // Refuses every interface, FUnknown included, so the plug-in reaches a queue only through the
  // pointers that ParamChanges hands out.
  vst3::tresult queryInterface(const vst3::TUID, void** obj) override {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  FAKES_REFCOUNT

  vst3::ParamID getParameterId() override { return id; }
  int32_t getPointCount() override { return static_cast<int32_t>(points.size()); }
  vst3::tresult getPoint(int32_t index, int32_t& offset, vst3::ParamValue& value) override {
    if (index < 0 || index >= getPointCount()) return vst3::kInvalidArgument;
    offset = points[static_cast<size_t>(index)].first;
    value = points[static_cast<size_t>(index)].second;
    return vst3::kResultOk;
  }
  // Points are appended in call order, with no sorting by offset and no merging of equal offsets.
  // The index reported is the new point's position: 0, then 1, and so on.
  vst3::tresult addPoint(int32_t offset, vst3::ParamValue value, int32_t& index) override {
    index = getPointCount();
    points.emplace_back(offset, value);
    return vst3::kResultOk;
  }

  vst3::ParamID id;
  std::vector<std::pair<int32_t, double>> points;
};

// The parameter changes of one block: input queues the test fills, or the
// output queues the plug-in adds.
class ParamChanges : public vst3::IParameterChanges {
public:
  vst3::tresult queryInterface(const vst3::TUID, void** obj) override {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  FAKES_REFCOUNT

  int32_t getParameterCount() override { return static_cast<int32_t>(queues.size()); }
  // An index out of range yields null rather than an error code.
  vst3::IParamValueQueue* getParameterData(int32_t index) override {
    if (index < 0 || index >= getParameterCount()) return nullptr;
    return &queues[static_cast<size_t>(index)];
  }
  // A repeated id returns its existing queue and index, so each parameter has one queue. A new id
  // is appended at the end.
  vst3::IParamValueQueue* addParameterData(const vst3::ParamID& id, int32_t& index) override {
    for (size_t i = 0; i < queues.size(); ++i)
      if (queues[i].id == id) {
        index = static_cast<int32_t>(i);
        return &queues[i];
      }
    index = getParameterCount();
    queues.emplace_back(id);
    return &queues.back();
  }

  // Adds a point to the queue of a parameter (created on first use).
  void Add(vst3::ParamID id, int32_t offset, double value) {
    int32_t queueIndex = 0;
    int32_t pointIndex = 0;
    // Both indices are only needed to satisfy the interface and are discarded.
    addParameterData(id, queueIndex)->addPoint(offset, value, pointIndex);
  }

  std::deque<ParamQueue> queues; // a deque keeps handed-out queues in place
};

// Records every call the plug-in makes into the host's component handler.
class ComponentHandler : public vst3::IComponentHandler {
public:
  vst3::tresult queryInterface(const vst3::TUID queried, void** obj) override {
    if (vst3::FUnknown::iid.Matches(queried) || vst3::IComponentHandler::iid.Matches(queried)) {
      counter.AddRef();
      *obj = static_cast<vst3::IComponentHandler*>(this);
      return vst3::kResultOk;
    }
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  FAKES_REFCOUNT

  vst3::tresult beginEdit(vst3::ParamID id) override {
    // calls keeps the order of begin, perform and end as text without values. The values of
    // performed edits go to performed, so order and values can be checked apart.
    calls.push_back("begin " + std::to_string(id));
    return vst3::kResultOk;
  }
  vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue value) override {
    calls.push_back("perform " + std::to_string(id));
    performed.emplace_back(id, value);
    return vst3::kResultOk;
  }
  vst3::tresult endEdit(vst3::ParamID id) override {
    calls.push_back("end " + std::to_string(id));
    return vst3::kResultOk;
  }
  vst3::tresult restartComponent(int32_t flags) override {
    // Flags are kept as passed, one entry per call.
    restarts.push_back(flags);
    return vst3::kResultOk;
  }

  std::vector<std::string> calls;
  std::vector<std::pair<vst3::ParamID, double>> performed;
  std::vector<int32_t> restarts;
};

// Audio buffers of one block: per bus, channels of frames samples of Sample.
template <typename Sample> class AudioBlock {
public:
  // Each width is one bus with that many channels, and every channel holds frames zeroed samples.
  // For inputs {2}, outputs {2, 1} and 64 frames, the block has one input bus of 2 channels and
  // output buses of 2 and 1 channels.
  AudioBlock(std::vector<int> inputBusWidths, std::vector<int> outputBusWidths, int frames)
      : frames(frames) {
    Build(inputBusWidths, inputs, inputData, inputPointers);
    Build(outputBusWidths, outputs, outputData, outputPointers);
  }
  // The bus records point into this object's own pointer vectors, so a copy would keep pointing
  // into the source.
  AudioBlock(const AudioBlock&) = delete;
  AudioBlock& operator=(const AudioBlock&) = delete;

  // Bus and channel must be in range for the widths given to the constructor; the indexing is
  // unchecked.
  Sample* In(int bus, int channel) {
    return inputPointers[static_cast<size_t>(bus)][static_cast<size_t>(channel)];
  }
  Sample* Out(int bus, int channel) {
    return outputPointers[static_cast<size_t>(bus)][static_cast<size_t>(channel)];
  }

  // A process record for this block; the caller may change any field.
  vst3::ProcessData Data(vst3::IParameterChanges* in = nullptr,
                         vst3::IParameterChanges* out = nullptr) {
    // Value-initialised, so every field not set below starts zeroed or null.
    vst3::ProcessData data{};
    data.processMode = vst3::kRealtime;
    // The sample size follows the template type: float gives kSample32 and any other type gives
    // kSample64.
    data.symbolicSampleSize = std::is_same_v<Sample, float> ? vst3::kSample32 : vst3::kSample64;
    data.numSamples = frames;
    data.numInputs = static_cast<int32_t>(inputs.size());
    data.numOutputs = static_cast<int32_t>(outputs.size());
    // Directions with no buses pass null rather than the data of an empty vector.
    data.inputs = inputs.empty() ? nullptr : inputs.data();
    data.outputs = outputs.empty() ? nullptr : outputs.data();
    data.inputParameterChanges = in;
    data.outputParameterChanges = out;
    return data;
  }

  int frames;
  std::vector<vst3::AudioBusBuffers> inputs;
  std::vector<vst3::AudioBusBuffers> outputs;

private:
  // Storage for all channels of one direction is gathered in a single flat list, and channel
  // pointers are handed out in bus order. Widths {2, 1} give three sample vectors, with pointers
  // {{s0, s1}, {s2}}. The bus records are built only after pointers has reached its final size.
  void Build(const std::vector<int>& widths, std::vector<vst3::AudioBusBuffers>& buses,
             std::vector<std::vector<Sample>>& storage,
             std::vector<std::vector<Sample*>>& pointers) {
    for (int width : widths) {
      std::vector<Sample*> channelPointers;
      for (int c = 0; c < width; ++c) {
        storage.emplace_back(static_cast<size_t>(frames), Sample(0));
        channelPointers.push_back(nullptr);
      }
      pointers.push_back(channelPointers);
    }
    size_t next = 0;
    for (auto& bus : pointers)
      for (auto& p : bus) p = storage[next++].data();
    for (auto& bus : pointers) {
      vst3::AudioBusBuffers b{};
      b.numChannels = static_cast<int32_t>(bus.size());
      if constexpr (std::is_same_v<Sample, float>)
        b.channelBuffers32 = bus.data();
      else
        b.channelBuffers64 = bus.data();
      buses.push_back(b);
    }
  }

  std::vector<std::vector<Sample>> inputData;
  std::vector<std::vector<Sample>> outputData;
  std::vector<std::vector<Sample*>> inputPointers;
  std::vector<std::vector<Sample*>> outputPointers;
};

#undef FAKES_REFCOUNT

} // namespace fakes
