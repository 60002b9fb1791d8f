#pragma once

#include "framework/ByteBlock.h"
#include "framework/EmbeddedEditor.h"
#include "framework/HeadlessEditor.h"
#include "framework/IPlugAPIBase.h"
#include "framework/IPlugProcessor.h"
#include "framework/InstanceInfo.h"
#include "framework/vst2/AEffect.h"
#include "framework/vst2/VstEditorRect.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct VstParameterProperties;
struct VstPinProperties;
struct VstSpeakerArrangement;

// The plug-in base of the VST 2.4 build: it owns the effect record handed to
// the host and turns the host's dispatcher, parameter and process calls into
// the framework's calls. The record's `object` field points back at the
// instance; the host's `user` field is never read.
class IPlugVST2 : public IPlugAPIBase, public IPlugProcessor {
public:
  // The first four bytes of every chunk this layer hands out, and the version
  // word that follows them.
  static constexpr char kChunkMagic[5] = "tffp";
  static constexpr int32_t kChunkVersion = 0x10000;
  // Largest block the conversion buffers are sized for; longer host blocks
  // are processed in pieces.
  static constexpr int kMaxPreparedBlock = 65536;

  IPlugVST2(const InstanceInfo& info, const PluginConfig& config);
  ~IPlugVST2() override;

  const InstanceInfo& GetInstanceInfo() const { return instanceInfo; }
  // The record the entry returns to the host.
  AEffect& GetEffect() { return effect; }
  const AEffect& GetEffect() const { return effect; }

  // The instance behind a record the host passes back; null for a null record
  // or one that this layer did not fill.
  static IPlugVST2* FromEffect(AEffect* effect);

  // The record's version number from the version word: major.minor.bugfix as
  // ((major * 10 + minor) * 10 + bugfix) * 10.
  static int32_t EffectVersion(int32_t versionWord);

  // The editor's own resizes: the host is asked for a window of that size.
  void EditorResizeFromUI(int pixelWidth, int pixelHeight) override;

protected:
  // A change inside an editor gesture is an automate call alone; any other is
  // wrapped in begin and end edit.
  void InformHostOfParamChange(int paramIdx, double normalizedValue, bool edit) override;
  void InformHostOfBeginEdit(int paramIdx) override;
  void InformHostOfEndEdit(int paramIdx) override;
  void InformHostOfLatencyChange(int samples) override;

private:
  // Callbacks stored in the record.
  static intptr_t DispatchProc(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                               void* ptr, float opt);
  static void ProcessReplacingProc(AEffect* effect, float** inputs, float** outputs,
                                   int32_t nFrames);
  static void ProcessDoubleReplacingProc(AEffect* effect, double** inputs, double** outputs,
                                         int32_t nFrames);
  static void ProcessAccumulatingProc(AEffect* effect, float** inputs, float** outputs,
                                      int32_t nFrames);
  static void SetParameterProc(AEffect* effect, int32_t index, float value);
  static float GetParameterProc(AEffect* effect, int32_t index);

  // Every opcode but close, which deletes the instance.
  intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  intptr_t HostCall(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);

  void UpdateEffectFlags();
  void Open();
  void SetSampleRateFromHost(float rate);
  void SetBlockSizeFromHost(intptr_t frames);
  intptr_t GetChunk(bool isBank, void** dataOut);
  intptr_t SetChunk(bool isBank, const void* data, intptr_t size);
  intptr_t SetSpeakerArrangement(const VstSpeakerArrangement* inputs,
                                 const VstSpeakerArrangement* outputs);
  bool GetParamText(int32_t opcode, int paramIdx, char* dest) const;
  bool SetParamFromText(int paramIdx, const char* text);
  intptr_t GetEditorRect(void* ptr);
  intptr_t EditorKey(bool down, int32_t character, intptr_t virtualKey, float modifiers);
  bool FillParameterProperties(int paramIdx, VstParameterProperties* props) const;
  bool FillPinProperties(bool isInput, int pin, VstPinProperties* props) const;
  intptr_t CanDo(const char* text) const;
  void ProcessAccumulating(float** inputs, float** outputs, size_t nFrames);

  InstanceInfo instanceInfo;
  AEffect effect{};
  // Our framework's headless editor, for the command-line host.
  HeadlessEditor headlessEditor{*this};
  // The editor in the host's window, run by the host's editor idle calls.
  EmbeddedEditor embeddedEditor{*this};
  int32_t baseFlags = 0;
  // Set by the open call; the editor's thread reads it before calling the host.
  std::atomic<bool> opened{false};
  // The editor's rectangle handed to the host; valid until the next request.
  VstEditorRect editorRect{};
  // The last chunk handed to the host; it stays valid until the next chunk call.
  ByteBlock chunkForHost;
  // Scratch of the obsolete accumulating process: the block is rendered here
  // and added to the host's outputs, in pieces of kAccumulatePiece frames.
  static constexpr int kAccumulatePiece = 4096;
  std::vector<float> accumulateScratch;
  std::vector<float*> accumulateOutputs;
  std::vector<float*> accumulateInputs;
};
