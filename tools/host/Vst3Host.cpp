/*
 * Hosts one VST 3 plug-in. The constructor enters the module, takes its factory, creates and
 * initializes the first audio effect class, finds or creates its edit controller, connects the two
 * and reads the parameter list, and calls Release if any step throws. Parameter values are set on
 * the controller and queued in pendingChanges for the next Process, while output changes from the
 * processor are forwarded back to the controller. Prepare negotiates bus arrangements and
 * activation and sizes the buffers that Process lays out bus by bus. Stop undoes activation, and
 * Release also frees the objects in reverse order of creation.
 */
#include "tools/host/Vst3Host.h"

#include "framework/vst3/Vst3Strings.h"
#include "tools/host/HostError.h"
#include "tools/host/Vst3HostedEditor.h"
#include "tools/host/Vst3MemoryStream.h"

#include <cmath>
#include <cstring>

using namespace vst3;

namespace {

// A fixed field need not be terminated, so the length stops at the field size.
std::string FixedText(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

// Widths other than one or two are proposed as empty.
SpeakerArrangement ArrangementFor(int channels) {
  return channels == 1   ? SpeakerArr::kMono
         : channels == 2 ? SpeakerArr::kStereo
                         : SpeakerArr::kEmpty;
}

void Require(bool ok, const std::string& what) {
  if (!ok) throw HostError("VST 3 plug-in: " + what);
}

} // namespace

Vst3Host::Vst3Host(std::unique_ptr<SharedLibrary> module) : library(std::move(module)) {
  description.format = "VST 3";
  try {
    LoadFactory();
    CreateComponent();
    FindController();
    ReadParameters();
  } catch (...) {
    // Release checks each pointer and flag, so it undoes only what was built before the throw.
    Release();
    throw;
  }
}

Vst3Host::~Vst3Host() {
  Release();
}

Vst3HostApplication& Vst3Host::HostContext() {
  // Created once for all hosts and never deleted, so it stays valid after any host is destroyed.
  static Vst3HostApplication* const context = new Vst3HostApplication("vanto-host");
  return *context;
}

void Vst3Host::LoadFactory() {
  // The returned exit function is called last in Release.
  moduleExit = EnterVst3Module(*library);

  auto getFactory = reinterpret_cast<IPluginFactory* (*)()>(library->Symbol("GetPluginFactory"));
  Require(getFactory != nullptr, library->Path() + " exports no GetPluginFactory");
  factory = getFactory();
  Require(factory != nullptr, "GetPluginFactory returned no factory");
}

void Vst3Host::CreateComponent() {
  // Only a factory of the third version takes a host context; the queried interface is released at
  // once.
  if (auto* factory3 = QueryInterface<IPluginFactory3>(factory)) {
    factory3->setHostContext(&HostContext());
    factory3->release();
  }
  PFactoryInfo factoryInfo{};
  Require(factory->getFactoryInfo(&factoryInfo) == kResultOk, "getFactoryInfo failed");
  description.vendor = FixedText(factoryInfo.vendor, sizeof factoryInfo.vendor);

  int found = -1;
  // The loop stops at the first class in the audio effect category, whose identifier is kept in
  // classId.
  for (int32_t i = 0; i < factory->countClasses() && found < 0; ++i) {
    PClassInfo info{};
    if (factory->getClassInfo(i, &info) != kResultOk) continue;
    if (FixedText(info.category, sizeof info.category) != kVstAudioEffectClass) continue;
    found = i;
    std::memcpy(classId, info.cid, sizeof classId);
    description.name = FixedText(info.name, sizeof info.name);
  }
  Require(found >= 0, "the factory offers no \"Audio Module Class\" class");
  // When the second factory version exists, its class info adds the version and replaces the
  // vendor unless that field is empty.
  if (auto* factory2 = QueryInterface<IPluginFactory2>(factory)) {
    PClassInfo2 info{};
    if (factory2->getClassInfo2(found, &info) == kResultOk) {
      description.version = FixedText(info.version, sizeof info.version);
      std::string classVendor = FixedText(info.vendor, sizeof info.vendor);
      if (!classVendor.empty()) description.vendor = classVendor;
    }
    factory2->release();
  }

  void* object = nullptr;
  Require(factory->createInstance(classId, IComponent::iid.bytes, &object) == kResultOk &&
              object != nullptr,
          "the factory did not create the component");
  component = static_cast<IComponent*>(object);
  Require(component->initialize(&HostContext()) == kResultOk, "initialize failed");
  // Lets Release terminate only a component whose initialize succeeded.
  componentInitialized = true;
  processor = QueryInterface<IAudioProcessor>(component);
  Require(processor != nullptr, "the component has no audio processor");
}

void Vst3Host::FindController() {
  // A component that is also its controller answers this query. Otherwise the controller is a
  // second object made from the class identifier the component names.
  controller = QueryInterface<IEditController>(component);
  if (controller == nullptr) {
    TUID controllerId{};
    void* object = nullptr;
    if (component->getControllerClassId(controllerId) == kResultOk &&
        factory->createInstance(controllerId, IEditController::iid.bytes, &object) == kResultOk &&
        object != nullptr) {
      controller = static_cast<IEditController*>(object);
      // Tells Release to disconnect and terminate this second object itself.
      separateController = true;
      Require(controller->initialize(&HostContext()) == kResultOk, "controller initialize failed");
      componentPoint = QueryInterface<IConnectionPoint>(component);
      controllerPoint = QueryInterface<IConnectionPoint>(controller);
      // The two are connected in both directions, and only when both offer connection points.
      if (componentPoint != nullptr && controllerPoint != nullptr) {
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);
      }
      // The controller learns the component's state, as after a session load.
      Vst3MemoryStream state;
      if (component->getComponentState(&state) == kResultOk) {
        // Writing leaves the stream at its end, so it is rewound before the controller reads it.
        state.Rewind();
        controller->setComponentStateOnController(&state);
      }
    }
  }
  // Also reached when the component names no controller class or the factory cannot create one.
  Require(controller != nullptr, "no edit controller, so no host can show its parameters");
  Require(controller->setComponentHandler(&handler) == kResultOk, "setComponentHandler failed");
}

void Vst3Host::ReadParameters() {
  int32_t count = controller->getParameterCount();
  // A negative count is treated as no parameters; every info is then read by its index, and any
  // failure throws.
  parameters.resize(static_cast<size_t>(count < 0 ? 0 : count));
  for (int32_t i = 0; i < count; ++i)
    Require(controller->getParameterInfo(i, parameters[static_cast<size_t>(i)]) == kResultOk,
            "getParameterInfo failed for parameter " + std::to_string(i));
}

void Vst3Host::Release() {
  Stop();
  // The controller goes before the component, the factory after it, and the module exit comes
  // last, once every object from the module is released.
  if (controller != nullptr) {
    // A controller that is the component itself is only released here; it is terminated with the
    // component.
    if (separateController) {
      if (componentPoint != nullptr && controllerPoint != nullptr) {
        componentPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(componentPoint);
      }
      controller->terminate();
    }
    controller->release();
    controller = nullptr;
  }
  if (componentPoint != nullptr) componentPoint->release();
  if (controllerPoint != nullptr) controllerPoint->release();
  componentPoint = controllerPoint = nullptr;
  if (headlessEditor != nullptr) headlessEditor->release();
  headlessEditor = nullptr;
  if (processor != nullptr) processor->release();
  processor = nullptr;
  if (component != nullptr) {
    if (componentInitialized) component->terminate();
    component->release();
    component = nullptr;
  }
  if (factory != nullptr) factory->release();
  factory = nullptr;
  if (moduleExit != nullptr) moduleExit();
  moduleExit = nullptr;
}

const ParameterInfo& Vst3Host::Info(int index) const {
  // Valid indexes run from 0 to the parameter count minus 1.
  if (index < 0 || index >= static_cast<int>(parameters.size()))
    throw HostError("no parameter " + std::to_string(index) + " (the plug-in has " +
                    std::to_string(parameters.size()) + ")");
  return parameters[static_cast<size_t>(index)];
}

std::vector<HostedParameter> Vst3Host::Parameters() {
  std::vector<HostedParameter> list;
  for (size_t i = 0; i < parameters.size(); ++i)
    list.push_back({static_cast<int>(i), vst3::Utf16ToUtf8(parameters[i].title, 128),
                    vst3::Utf16ToUtf8(parameters[i].units, 128)});
  return list;
}

void Vst3Host::SetParameter(int index, const ParameterValue& value) {
  const ParameterInfo& info = Info(index);
  std::string name = "\"";
  name += vst3::Utf16ToUtf8(info.title, 128);
  name += '"';
  ParamValue normalized = 0.0;
  switch (value.kind) {
  case ParameterValue::Kind::Normalized:
    // Taken as given; the range check below refuses values outside 0 to 1.
    normalized = value.number;
    break;
  case ParameterValue::Kind::Number:
    // The controller maps the plain value to its normalised form.
    normalized = controller->plainParamToNormalized(info.id, value.number);
    break;
  case ParameterValue::Kind::Text: {
    String128 text{};
    vst3::Utf8ToUtf16(value.text.c_str(), text, 128);
    if (controller->getParamValueByString(info.id, text, normalized) != kResultOk)
      throw HostError(name + " does not take the text \"" + value.text + "\"");
    // A stepped parameter must show exactly the text it was given; anything
    // else means the text was not one of its choices.
    if (info.stepCount > 0) {
      String128 shown{};
      controller->getParamStringByValue(info.id, normalized, shown);
      // An exact comparison, so "saw" against a choice shown as "Saw" fails even when
      // getParamValueByString accepted it.
      if (vst3::Utf16ToUtf8(shown, 128) != value.text)
        throw HostError(name + " has no choice \"" + value.text + "\"");
    }
    break;
  }
  }
  // Written as a negation so that NaN also fails, e.g. a Number that maps to 1.2 is refused here.
  if (!(normalized >= 0.0 && normalized <= 1.0))
    throw HostError(name + ": value out of range (normalised " + std::to_string(normalized) + ")");
  Require(controller->setParamNormalized(info.id, normalized) == kResultOk,
          "setParamNormalized failed for " + name);
  // The processor sees this change only with the next Process, or with the empty block that
  // SaveState sends.
  pendingChanges.Add(info.id, 0, normalized);
}

std::string Vst3Host::ParameterDisplay(int index) {
  const ParameterInfo& info = Info(index);
  String128 shown{};
  // Shows the controller's current normalised value as text.
  controller->getParamStringByValue(info.id, controller->getParamNormalized(info.id), shown);
  std::string text = vst3::Utf16ToUtf8(shown, 128);
  std::string unit = vst3::Utf16ToUtf8(info.units, 128);
  return unit.empty() ? text : text + " " + unit;
}

bool Vst3Host::ProposeArrangements(const std::vector<SpeakerArrangement>& ins,
                                   const std::vector<SpeakerArrangement>& outs) {
  // Copied because the call takes non-const pointers; the reports are checked against the caller's
  // originals.
  std::vector<SpeakerArrangement> in = ins, out = outs;
  if (processor->setBusArrangements(in.data(), static_cast<int32_t>(in.size()), out.data(),
                                    static_cast<int32_t>(out.size())) != kResultOk)
    return false;
  // The plug-in must now report what it accepted on every bus that is used.
  for (size_t i = 0; i < in.size(); ++i) {
    SpeakerArrangement actual = SpeakerArr::kEmpty;
    processor->getBusArrangement(kInput, static_cast<int32_t>(i), actual);
    // A bus proposed empty may report any arrangement.
    Require(actual == ins[i] || ins[i] == SpeakerArr::kEmpty,
            "input bus " + std::to_string(i) + " reports another arrangement than it accepted");
  }
  for (size_t i = 0; i < out.size(); ++i) {
    SpeakerArrangement actual = SpeakerArr::kEmpty;
    processor->getBusArrangement(kOutput, static_cast<int32_t>(i), actual);
    Require(actual == outs[i] || outs[i] == SpeakerArr::kEmpty,
            "output bus " + std::to_string(i) + " reports another arrangement than it accepted");
  }
  // Only arrangements that were accepted and confirmed are kept for sizing the buffers in Prepare
  // and Process.
  inputArrangements = ins;
  outputArrangements = outs;
  return true;
}

void Vst3Host::Prepare(const ChannelLayout& newLayout, double sampleRate, int maxBlockSize) {
  Stop();
  // The layout must fit what this host lays out: one or two main channels and up to two side-chain
  // channels.
  Require(newLayout.mainInputs >= 1 && newLayout.mainInputs <= 2 &&
              newLayout.sideChainInputs >= 0 && newLayout.sideChainInputs <= 2,
          "the host drives mono or stereo main and side-chain inputs");
  Require(newLayout.outputs == 1 || (newLayout.outputs >= 2 && newLayout.outputs % 2 == 0),
          "outputs are one mono bus or stereo buses");
  Require(maxBlockSize > 0 && sampleRate > 0.0, "invalid block size or sample rate");
  Require(processor->canProcessSampleSize(kSample32) == kResultOk, "32-bit samples refused");
  ProcessSetup setup{kRealtime, kSample32, maxBlockSize, sampleRate};
  Require(processor->setupProcessing(setup) == kResultOk, "setupProcessing refused");

  int32_t nIn = component->getBusCount(kAudio, kInput);
  int32_t nOut = component->getBusCount(kAudio, kOutput);
  // A single mono output is one bus, and otherwise each pair is a stereo bus, so 6 outputs need 3
  // buses.
  int usedOutputBuses = newLayout.outputs == 1 ? 1 : newLayout.outputs / 2;
  Require(nIn >= 1 && nOut >= usedOutputBuses, "has " + std::to_string(nOut) + " output buses, " +
                                                   std::to_string(usedOutputBuses) + " needed");
  Require(newLayout.sideChainInputs == 0 || nIn >= 2, "has no side-chain input bus");

  // Unused buses are proposed empty; the side-chain bus, when present, keeps
  // the main bus's width while it is not connected.
  std::vector<SpeakerArrangement> ins(static_cast<size_t>(nIn), SpeakerArr::kEmpty);
  std::vector<SpeakerArrangement> outs(static_cast<size_t>(nOut), SpeakerArr::kEmpty);
  ins[0] = ArrangementFor(newLayout.mainInputs);
  // An unconnected side-chain bus still gets the main bus's width and is fed silence in Process.
  if (nIn >= 2)
    ins[1] = ArrangementFor(newLayout.sideChainInputs > 0 ? newLayout.sideChainInputs
                                                          : newLayout.mainInputs);
  for (int b = 0; b < usedOutputBuses; ++b)
    outs[static_cast<size_t>(b)] = ArrangementFor(newLayout.outputs == 1 ? 1 : 2);
  // The first proposal covers every bus the component has.
  if (!ProposeArrangements(ins, outs)) {
    // Some plug-ins want only the buses in use.
    ins.resize(newLayout.sideChainInputs > 0 || nIn < 2 ? ins.size() : 1);
    outs.resize(static_cast<size_t>(usedOutputBuses));
    Require(ProposeArrangements(ins, outs),
            "refused the bus arrangement for " + std::to_string(newLayout.TotalInputs()) +
                " inputs and " + std::to_string(newLayout.outputs) + " outputs");
  }

  for (int32_t b = 0; b < nIn; ++b) {
    bool on = b == 0 || (b == 1 && newLayout.sideChainInputs > 0);
    // A failure is tolerated only when a bus is being switched off.
    Require(component->activateBus(kAudio, kInput, b, on) == kResultOk || !on,
            "activateBus failed for input bus " + std::to_string(b));
  }
  for (int32_t b = 0; b < nOut; ++b) {
    bool on = b < usedOutputBuses;
    Require(component->activateBus(kAudio, kOutput, b, on) == kResultOk || !on,
            "activateBus failed for output bus " + std::to_string(b));
  }

  layout = newLayout;
  maxBlock = maxBlockSize;
  silence.assign(static_cast<size_t>(maxBlockSize), 0.0f);
  inputBuses.assign(static_cast<size_t>(nIn), AudioBusBuffers{});
  outputBuses.assign(static_cast<size_t>(nOut), AudioBusBuffers{});
  size_t inChannels = 0, outChannels = 0;
  // Channel counts come from the accepted arrangements. Buses dropped by the second proposal have
  // none, so they count nothing.
  for (int32_t b = 0; b < nIn; ++b)
    if (static_cast<size_t>(b) < inputArrangements.size())
      inChannels += static_cast<size_t>(ChannelCount(inputArrangements[static_cast<size_t>(b)]));
  for (int32_t b = 0; b < nOut; ++b)
    if (static_cast<size_t>(b) < outputArrangements.size())
      outChannels += static_cast<size_t>(ChannelCount(outputArrangements[static_cast<size_t>(b)]));
  inputPointers.assign(inChannels, nullptr);
  outputPointers.assign(outChannels, nullptr);
  // One scratch block per output channel, indexed by the channel's position across all buses.
  discarded.assign(outChannels, std::vector<float>(static_cast<size_t>(maxBlockSize)));

  Require(component->setActive(true) == kResultOk, "setActive(true) failed");
  active = true;
  tresult processing = processor->setProcessing(true);
  // A processor that does not implement setProcessing is accepted.
  Require(processing == kResultOk || processing == kNotImplemented, "setProcessing(true) failed");
}

void Vst3Host::Process(const float* const* inputs, float* const* outputs, int frames) {
  Require(active, "process before prepare");
  Require(frames >= 0 && frames <= maxBlock, "block longer than prepared");
  // Lay the caller's channels out bus after bus; buses it did not connect read
  // silence and write into scratch.
  size_t inPos = 0, outPos = 0;
  // Counts the caller's channels already handed out, across connected buses.
  int callerIn = 0;
  for (size_t b = 0; b < inputBuses.size(); ++b) {
    int channels = b < inputArrangements.size() ? ChannelCount(inputArrangements[b]) : 0;
    // Only the main bus and a used side-chain bus read the caller's channels.
    bool connected = b == 0 || (b == 1 && layout.sideChainInputs > 0);
    inputBuses[b].numChannels = channels;
    inputBuses[b].silenceFlags = 0;
    inputBuses[b].channelBuffers32 = inputPointers.data() + inPos;
    for (int c = 0; c < channels; ++c)
      inputPointers[inPos++] = const_cast<float*>(connected ? inputs[callerIn++] : silence.data());
  }
  int callerOut = 0;
  for (size_t b = 0; b < outputBuses.size(); ++b) {
    int channels = b < outputArrangements.size() ? ChannelCount(outputArrangements[b]) : 0;
    outputBuses[b].numChannels = channels;
    outputBuses[b].silenceFlags = 0;
    outputBuses[b].channelBuffers32 = outputPointers.data() + outPos;
    for (int c = 0; c < channels; ++c, ++outPos)
      outputPointers[outPos] =
          callerOut < layout.outputs ? outputs[callerOut++] : discarded[outPos].data();
  }

  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = kSample32;
  data.numSamples = frames;
  data.numInputs = static_cast<int32_t>(inputBuses.size());
  data.numOutputs = static_cast<int32_t>(outputBuses.size());
  data.inputs = inputBuses.data();
  data.outputs = outputBuses.data();
  data.inputParameterChanges = &pendingChanges;
  data.outputParameterChanges = &outputChanges;
  // Cleared before the call, so only this block's output changes are forwarded.
  outputChanges.Clear();
  tresult result = processor->process(data);
  // The queued input changes are dropped after this block even when process fails.
  pendingChanges.Clear();
  // Edits the processor reports go to the controller, as a host forwards them.
  for (const auto& queue : outputChanges.Queues())
    if (!queue->Points().empty())
      controller->setParamNormalized(queue->getParameterId(), queue->Points().back().second);
  // Checked only after the forwarding, so a failing block still passes its output changes on.
  Require(result == kResultOk, "process failed");
}

void Vst3Host::Stop() {
  if (!active) return;
  // Processing stops before the component is switched off, the reverse of Prepare.
  processor->setProcessing(false);
  component->setActive(false);
  active = false;
}

std::vector<uint8_t> Vst3Host::SaveState() {
  // Without queued changes, the state is read directly.
  if (!pendingChanges.Empty()) {
    // Queued changes reach the processor only with a block: an empty block
    // delivers them without audio.
    Require(active, "parameters set but never processed: prepare before saving the state");
    // Every input reads silence and every output writes into scratch, both sized in Prepare.
    std::vector<const float*> in(static_cast<size_t>(layout.TotalInputs()), silence.data());
    std::vector<float*> out;
    for (int c = 0; c < layout.outputs; ++c)
      out.push_back(discarded[static_cast<size_t>(c)].data());
    Process(in.data(), out.data(), 0);
  }
  Vst3MemoryStream stream;
  // The component writes its state into the memory stream, whose bytes are returned.
  Require(component->getComponentState(&stream) == kResultOk, "getState failed");
  return stream.Bytes();
}

void Vst3Host::RestoreState(const std::vector<uint8_t>& state) {
  Vst3MemoryStream stream(state);
  Require(component->setComponentState(&stream) == kResultOk, "setState refused the state");
  // Both sides read the same bytes: the component first, then the controller from the start again.
  stream.Rewind();
  Require(controller->setComponentStateOnController(&stream) == kResultOk,
          "the controller refused the component state");
}

std::vector<ToldChange> Vst3Host::TakeToldChanges() {
  std::vector<ToldChange> changes;
  // Maps each edited identifier to its index in the parameter list; an identifier not in the list
  // yields no change.
  for (const auto& [id, value] : handler.TakeEdits()) {
    for (size_t i = 0; i < parameters.size(); ++i)
      if (parameters[i].id == id) changes.push_back({static_cast<int>(i), value});
  }
  return changes;
}

bool Vst3Host::EditorRequest(const HeadlessEditorRequest& request) {
  // Queried on first use and kept until Release; false when the component lacks the interface.
  if (headlessEditor == nullptr) headlessEditor = QueryInterface<IHeadlessEditor>(component);
  return headlessEditor != nullptr && headlessEditor->perform(&request) == kResultOk;
}

std::unique_ptr<HostedEditor> Vst3Host::MakeEditor(HostRunLoop& loop, bool offerRunLoop) {
  // Stands in when no listener is set, so the editor always gets one to call.
  static HostListener ignoring;
  if (controller == nullptr) return nullptr;
  return std::make_unique<Vst3HostedEditor>(*controller, loop, listener ? *listener : ignoring,
                                            offerRunLoop);
}
