#pragma once

#include "framework/HeadlessEditorRequest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HostedEditor;
class HostListener;
class HostRunLoop;

// One parameter as the host lists it: its position in the plug-in's list, its
// full name and the unit label that follows a displayed value.
struct HostedParameter {
  int index = 0;
  std::string name;
  std::string unit;
};

// The value given for a parameter: a display text or plain number that the
// plug-in itself converts, or a normalised value (0 to 1) passed as it is.
struct ParameterValue {
  enum class Kind { Text, Number, Normalized };
  Kind kind = Kind::Text;
  std::string text;
  double number = 0.0;
};

// The channels of one processing set-up. Inputs are the main bus followed by
// the side-chain bus; a side chain of 0 channels leaves that bus unconnected.
struct ChannelLayout {
  int mainInputs = 2;
  int sideChainInputs = 0;
  int outputs = 2;

  int TotalInputs() const { return mainInputs + sideChainInputs; }
};

// A parameter change the plug-in told the host of: the parameter's position in
// the host's list and the normalised value.
struct ToldChange {
  int index = 0;
  double normalized = 0.0;
};

// What the plug-in says about itself.
struct PluginDescription {
  std::string format; // "VST 3" or "VST 2.4"
  std::string name;
  std::string vendor;
  std::string version;
};

// A loaded plug-in instance driven through its binary interface, the way a
// DAW drives it. Every failure of the plug-in throws HostError.
class PluginHost {
public:
  virtual ~PluginHost() = default;

  virtual PluginDescription Describe() = 0;
  virtual std::vector<HostedParameter> Parameters() = 0;
  // Sets a parameter; in VST 3 the change reaches the processor with the next block.
  virtual void SetParameter(int index, const ParameterValue& value) = 0;
  // The parameter's current value as the plug-in displays it, with its unit.
  virtual std::string ParameterDisplay(int index) = 0;

  // Sets up processing for the layout and activates the plug-in.
  virtual void Prepare(const ChannelLayout& layout, double sampleRate, int maxBlockSize) = 0;
  // Processes one block: layout.TotalInputs() input and layout.outputs output
  // channels of frames samples each (frames at most the prepared block size).
  virtual void Process(const float* const* inputs, float* const* outputs, int frames) = 0;

  // The plug-in's state as the interface hands it to a host session.
  virtual std::vector<uint8_t> SaveState() = 0;
  virtual void RestoreState(const std::vector<uint8_t>& state) = 0;

  // The parameter changes the plug-in told the host of since the last call,
  // in order (VST 3: the component handler's edits; VST 2.4: automation).
  virtual std::vector<ToldChange> TakeToldChanges() = 0;

  // Hands a request to the plug-in's headless editor, our framework's own
  // extension; false when the plug-in refused it or does not offer it.
  virtual bool EditorRequest(const HeadlessEditorRequest& request) = 0;

  // What the plug-in tells the host (edits, editor resize requests) goes to
  // the listener from now on; null for none. The listener must outlive its use.
  virtual void SetListener(HostListener* listener) = 0;
  // The plug-in's editor, not yet open, driven from the host's run loop
  // (VST 3 through the frame, which answers the run loop unless offerRunLoop
  // is false; VST 2.4 through idle calls). Null when the plug-in has none.
  virtual std::unique_ptr<HostedEditor> MakeEditor(HostRunLoop& loop, bool offerRunLoop = true) = 0;
};
