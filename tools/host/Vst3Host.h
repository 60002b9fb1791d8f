#pragma once

#include "framework/vst3/Vst3Component.h"
#include "framework/vst3/Vst3Controller.h"
#include "framework/vst3/Vst3Factory.h"
#include "framework/vst3/Vst3HeadlessEditor.h"
#include "framework/vst3/Vst3Processor.h"
#include "tools/host/PluginHost.h"
#include "tools/host/SharedLibrary.h"
#include "tools/host/Vst3ComponentHandler.h"
#include "tools/host/Vst3HostApplication.h"
#include "tools/host/Vst3ParameterChanges.h"

#include <memory>
#include <string>
#include <vector>

// Hosts one VST 3 plug-in: enters the module, takes its factory, creates the
// first audio-effect class as a component, initialises it with a host context,
// finds its audio processor and edit controller (on the component itself or as
// a separate class), and drives set-up, bus arrangements, activation and the
// process call. Parameter changes travel to the processor in the input queue
// of the next block and are mirrored on the controller at once.
class Vst3Host final : public PluginHost {
public:
  // Takes the opened module; throws HostError when any step of loading fails.
  explicit Vst3Host(std::unique_ptr<SharedLibrary> module);
  ~Vst3Host() override;
  Vst3Host(const Vst3Host&) = delete;
  Vst3Host& operator=(const Vst3Host&) = delete;

  PluginDescription Describe() override { return description; }
  std::vector<HostedParameter> Parameters() override;
  void SetParameter(int index, const ParameterValue& value) override;
  std::string ParameterDisplay(int index) override;

  void Prepare(const ChannelLayout& layout, double sampleRate, int maxBlockSize) override;
  void Process(const float* const* inputs, float* const* outputs, int frames) override;

  std::vector<uint8_t> SaveState() override;
  void RestoreState(const std::vector<uint8_t>& state) override;

  std::vector<ToldChange> TakeToldChanges() override;
  bool EditorRequest(const HeadlessEditorRequest& request) override;
  void SetListener(HostListener* newListener) override {
    listener = newListener;
    handler.SetListener(newListener);
  }
  std::unique_ptr<HostedEditor> MakeEditor(HostRunLoop& loop, bool offerRunLoop) override;

  // What the plug-in reported through the host's component handler.
  const Vst3ComponentHandler& Handler() const { return handler; }

private:
  void LoadFactory();
  void CreateComponent();
  void FindController();
  void ReadParameters();
  bool ProposeArrangements(const std::vector<vst3::SpeakerArrangement>& ins,
                           const std::vector<vst3::SpeakerArrangement>& outs);
  void Stop();
  void Release();
  const vst3::ParameterInfo& Info(int index) const;
  // The host application of the process. Factories are shared by every
  // instance of a module and keep the context they were given, so it lives as
  // long as the process, like a DAW's.
  static Vst3HostApplication& HostContext();

  std::unique_ptr<SharedLibrary> library;
  bool (*moduleExit)() = nullptr;
  Vst3ComponentHandler handler;
  HostListener* listener = nullptr;
  vst3::IPluginFactory* factory = nullptr;
  vst3::IComponent* component = nullptr;
  bool componentInitialized = false;
  vst3::IAudioProcessor* processor = nullptr;
  vst3::IEditController* controller = nullptr;
  vst3::IHeadlessEditor* headlessEditor = nullptr; // asked for on first use
  bool separateController = false;
  vst3::IConnectionPoint* componentPoint = nullptr;
  vst3::IConnectionPoint* controllerPoint = nullptr;
  vst3::TUID classId{};
  PluginDescription description;
  std::vector<vst3::ParameterInfo> parameters;

  // Set-up of the current activation.
  bool active = false;
  ChannelLayout layout;
  int maxBlock = 0;
  std::vector<vst3::SpeakerArrangement> inputArrangements, outputArrangements;
  std::vector<vst3::AudioBusBuffers> inputBuses, outputBuses;
  std::vector<float*> inputPointers, outputPointers; // bus after bus
  std::vector<float> silence;
  std::vector<std::vector<float>> discarded; // outputs the caller did not ask for
  Vst3ParameterChanges pendingChanges, outputChanges;
};
