#pragma once

#include "framework/vst3/Vst3Processor.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

// The parameter changes of one block: one queue of (sample offset, normalised
// value) points per parameter. The host fills one list for the plug-in's
// input and hands an empty one for the plug-in's output.
class Vst3ParameterChanges final : public vst3::IParameterChanges {
public:
  // One parameter's points, in the order they were added.
  class Queue final : public vst3::IParamValueQueue {
  public:
    explicit Queue(vst3::ParamID parameterId) : id(parameterId) {}

    const std::vector<std::pair<int32_t, vst3::ParamValue>>& Points() const { return points; }

    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
    uint32_t addRef() override { return ++refCount; }
    uint32_t release() override { return --refCount; }

    vst3::ParamID getParameterId() override { return id; }
    int32_t getPointCount() override { return static_cast<int32_t>(points.size()); }
    vst3::tresult getPoint(int32_t index, int32_t& sampleOffset, vst3::ParamValue& value) override;
    vst3::tresult addPoint(int32_t sampleOffset, vst3::ParamValue value, int32_t& index) override;

  private:
    vst3::ParamID id;
    std::vector<std::pair<int32_t, vst3::ParamValue>> points;
    std::atomic<uint32_t> refCount{1};
  };

  // Adds a point to the parameter's queue, creating the queue when needed.
  void Add(vst3::ParamID id, int32_t sampleOffset, vst3::ParamValue value);
  void Clear() { queues.clear(); }
  bool Empty() const { return queues.empty(); }
  const std::vector<std::unique_ptr<Queue>>& Queues() const { return queues; }

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  uint32_t addRef() override { return ++refCount; }
  uint32_t release() override { return --refCount; }

  int32_t getParameterCount() override { return static_cast<int32_t>(queues.size()); }
  vst3::IParamValueQueue* getParameterData(int32_t index) override;
  vst3::IParamValueQueue* addParameterData(const vst3::ParamID& id, int32_t& index) override;

private:
  std::vector<std::unique_ptr<Queue>> queues;
  std::atomic<uint32_t> refCount{1};
};
