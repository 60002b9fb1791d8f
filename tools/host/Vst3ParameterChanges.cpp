/*
 * Builds the per-block parameter change lists that pass between the host and the plug-in. Each
 * parameter identifier gets at most one Queue, found by a linear search in addParameterData.
 * Points are appended in arrival order, without sorting by sample offset. Add is the host's
 * shortcut: it finds or creates the queue and appends one point.
 */
#include "tools/host/Vst3ParameterChanges.h"

#include "tools/host/Vst3QueryAnswer.h"

vst3::tresult Vst3ParameterChanges::Queue::queryInterface(const vst3::TUID iid, void** obj) {
  return AnswerQuery<vst3::IParamValueQueue>(this, iid, obj);
}

vst3::tresult Vst3ParameterChanges::Queue::getPoint(int32_t index, int32_t& sampleOffset,
                                                    vst3::ParamValue& value) {
  // An index outside 0 to count-1 is rejected and leaves both outputs untouched.
  if (index < 0 || index >= getPointCount()) return vst3::kInvalidArgument;
  sampleOffset = points[static_cast<size_t>(index)].first;
  value = points[static_cast<size_t>(index)].second;
  return vst3::kResultOk;
}

vst3::tresult Vst3ParameterChanges::Queue::addPoint(int32_t sampleOffset, vst3::ParamValue value,
                                                    int32_t& index) {
  points.emplace_back(sampleOffset, value);
  // The new point is always last, so its index is the count minus one: the first point added gets
  // 0.
  index = getPointCount() - 1;
  return vst3::kResultOk;
}

void Vst3ParameterChanges::Add(vst3::ParamID id, int32_t sampleOffset, vst3::ParamValue value) {
  // The same variable first receives the queue's index and is then overwritten with the point's
  // index; Add needs neither.
  int32_t index = 0;
  addParameterData(id, index)->addPoint(sampleOffset, value, index);
}

vst3::tresult Vst3ParameterChanges::queryInterface(const vst3::TUID iid, void** obj) {
  return AnswerQuery<vst3::IParameterChanges>(this, iid, obj);
}

vst3::IParamValueQueue* Vst3ParameterChanges::getParameterData(int32_t index) {
  if (index < 0 || index >= getParameterCount()) return nullptr;
  return queues[static_cast<size_t>(index)].get();
}

vst3::IParamValueQueue* Vst3ParameterChanges::addParameterData(const vst3::ParamID& id,
                                                               int32_t& index) {
  // A second change to an identifier already listed returns its existing queue, so each parameter
  // appears once however many points it gets.
  for (size_t i = 0; i < queues.size(); ++i) {
    if (queues[i]->getParameterId() == id) {
      index = static_cast<int32_t>(i);
      return queues[i].get();
    }
  }
  queues.push_back(std::make_unique<Queue>(id));
  index = getParameterCount() - 1;
  return queues.back().get();
}
