/*
 * Wraps one instance of the plug-in for a test. The constructor takes the factory's first class,
 * creates it as an IComponent, initialises it with the fake host, then asks the same object for
 * its processor and controller interfaces and gives the controller the fake handler. Prepare or
 * PrepareFiveOutputPairs must run before any processing: each sets the buses, the process setup,
 * activation and processing, in that order. The destructor undoes this in reverse. The session
 * keeps no reference to its Vst3Module, so the module must outlive it, or the releases would call
 * into a closed library.
 */
#pragma once

// One instance of the VST 3 deliverable created by its module's factory and
// initialised by a host called "Ardour", as a DAW holds it.

#include "Vst3Module.h"

#include "framework/vst3/Vst3Component.h"
#include "framework/vst3/Vst3Controller.h"
#include "framework/vst3/Vst3Processor.h"
#include "framework/vst3/Vst3Strings.h"
#include "support/Vst3HostFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vst3 {

class Vst3Session {
public:
  static constexpr double kRate = 48000.0;

  explicit Vst3Session(Vst3Module& module) {
    IPluginFactory* factory = module.getFactory();
    PClassInfo info{};
    factory->getClassInfo(0, &info);
    factory->createInstance(info.cid, IComponent::iid.bytes, reinterpret_cast<void**>(&component));
    // The factory is released as soon as the instance exists; the component keeps its own
    // reference.
    factory->release();
    if (!component) throw std::runtime_error("no instance");
    if (component->initialize(static_cast<IHostApplication*>(&host)) != kResultOk)
      throw std::runtime_error("initialize failed");
    // Both queries add a reference to the same object, which the destructor releases.
    component->queryInterface(IAudioProcessor::iid.bytes, reinterpret_cast<void**>(&processor));
    component->queryInterface(IEditController::iid.bytes, reinterpret_cast<void**>(&controller));
    controller->setComponentHandler(&handler);
  }
  ~Vst3Session() {
    // Runs even if Prepare never did, so the component also sees a stop and a deactivation it was
    // never given a start for.
    processor->setProcessing(0);
    component->setActive(0);
    component->terminate();
    controller->release();
    processor->release();
    component->release();
  }
  Vst3Session(const Vst3Session&) = delete;
  Vst3Session& operator=(const Vst3Session&) = delete;

  void Prepare(int32_t sampleSize, int32_t maxBlock) {
    SpeakerArrangement ins[2] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
    SpeakerArrangement outs[1] = {SpeakerArr::kStereo};
    // Two stereo inputs are arranged, but only the main input is activated below; the side chain
    // stays off.
    ASSERT_EQ(processor->setBusArrangements(ins, 2, outs, 1), kResultTrue);
    ASSERT_EQ(component->activateBus(kAudio, kInput, 0, 1), kResultOk);
    ASSERT_EQ(component->activateBus(kAudio, kOutput, 0, 1), kResultOk);
    // Fields in order: realtime mode, sample size, largest block, and the 48 kHz rate.
    ProcessSetup setup{kRealtime, sampleSize, maxBlock, kRate};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(component->setActive(1), kResultOk);
    ASSERT_EQ(processor->setProcessing(1), kResultOk);
  }

  // Stereo main and side-chain inputs (the side chain active or not) and five
  // stereo output buses, all active; processing at the sample size.
  void PrepareFiveOutputPairs(int32_t sampleSize, int32_t maxBlock, bool sideChain) {
    SpeakerArrangement ins[2] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
    SpeakerArrangement outs[5];
    std::fill(std::begin(outs), std::end(outs), SpeakerArr::kStereo);
    ASSERT_EQ(processor->setBusArrangements(ins, 2, outs, 5), kResultTrue);
    for (int32_t b = 0; b < 5; ++b)
      ASSERT_EQ(component->activateBus(kAudio, kOutput, b, 1), kResultOk);
    // The side-chain bus is set to on or off explicitly, either way.
    ASSERT_EQ(component->activateBus(kAudio, kInput, 1, sideChain ? 1 : 0), kResultOk);
    ProcessSetup setup{kRealtime, sampleSize, maxBlock, kRate};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(component->setActive(1), kResultOk);
    ASSERT_EQ(processor->setProcessing(1), kResultOk);
  }

  // Linear search by display title, converted from at most 128 UTF-16 units; the first match wins,
  // and a missing title throws.
  ParamID IdOf(const std::string& title) {
    for (int32_t i = 0; i < controller->getParameterCount(); ++i) {
      ParameterInfo info{};
      controller->getParameterInfo(i, info);
      if (Utf16ToUtf8(info.title, 128) == title) return info.id;
    }
    throw std::runtime_error("no parameter " + title);
  }

  double NormalizedFromText(ParamID id, const std::u16string& text) {
    std::u16string copy = text;
    // Starts outside the normalized range 0 to 1, so a failed conversion cannot pass for a real
    // value.
    double value = -1.0;
    EXPECT_EQ(controller->getParamValueByString(id, copy.data(), value), kResultOk);
    return value;
  }

  // The component's saved state, written into an in-memory stream and returned as raw bytes.
  std::vector<uint8_t> State() {
    fakes::MemoryStream stream;
    EXPECT_EQ(component->getComponentState(&stream), kResultOk);
    return stream.data;
  }

  // Members are built before the constructor body runs, so the host and handler addresses are
  // already valid when they are passed in.
  fakes::HostContext host{u"Ardour"};
  fakes::ComponentHandler handler;
  IComponent* component = nullptr;
  IAudioProcessor* processor = nullptr;
  IEditController* controller = nullptr;
};

} // namespace vst3
