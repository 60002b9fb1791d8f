#pragma once

#include "framework/vst2/AEffect.h"
#include "tools/host/HostListener.h"
#include "tools/host/PluginHost.h"
#include "tools/host/SharedLibrary.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// Hosts one VST 2.4 plug-in: calls its entry with the host callback, opens the
// effect, sets sample rate, block size and speaker arrangement, switches it on
// and processes with the 32-bit replacing call. Parameters are set through the
// effect's own text parsing or as normalised values; the state is the
// program chunk.
class Vst2Host final : public PluginHost {
public:
  // Takes the opened library; throws HostError when the entry or open fails.
  explicit Vst2Host(std::unique_ptr<SharedLibrary> module);
  ~Vst2Host() override;
  Vst2Host(const Vst2Host&) = delete;
  Vst2Host& operator=(const Vst2Host&) = delete;

  PluginDescription Describe() override;
  std::vector<HostedParameter> Parameters() override;
  void SetParameter(int index, const ParameterValue& value) override;
  std::string ParameterDisplay(int index) override;

  void Prepare(const ChannelLayout& layout, double sampleRate, int maxBlockSize) override;
  void Process(const float* const* inputs, float* const* outputs, int frames) override;

  std::vector<uint8_t> SaveState() override;
  void RestoreState(const std::vector<uint8_t>& state) override;

  std::vector<ToldChange> TakeToldChanges() override;
  bool EditorRequest(const HeadlessEditorRequest& request) override;
  void SetListener(HostListener* newListener) override { listener = newListener; }
  std::unique_ptr<HostedEditor> MakeEditor(HostRunLoop& loop, bool offerRunLoop) override;

  const AEffect& Effect() const { return *effect; }
  // How many automation reports the plug-in sent through the host callback.
  int AutomationCount() const { return automations; }

  // The host callback the plug-in calls (plug-in -> host).
  static intptr_t HostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                               void* ptr, float opt);

private:
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);
  intptr_t Answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  std::string Text(int32_t opcode, int32_t index);
  void CheckIndex(int index) const;
  void Stop();

  std::unique_ptr<SharedLibrary> library;
  AEffect* effect = nullptr;
  bool opened = false;
  bool running = false;
  double sampleRate = 44100.0;
  int maxBlock = 1024;
  ChannelLayout layout;
  int automations = 0;
  std::vector<ToldChange> told;
  std::atomic<HostListener*> listener{nullptr};
  std::vector<float> silence;
  std::vector<std::vector<float>> discarded;
  std::vector<float*> inputPointers, outputPointers;
};
