#pragma once

// The plug-in on the AAX layer with the calls that the layer makes into it
// recorded, in a temporary data folder, with a headless editor that binds one
// control to each parameter.

#include "core/VANTOnogpu.h"
#include "support/ScopedDataHome.h"

#include <string>
#include <vector>

class ObservedPlugin : public VANTOnogpu {
public:
  struct HandlerCall {
    int paramIdx;
    ParamSource source;
    double plainValue; // the parameter's value when the handler ran
  };
  struct Block {
    int nFrames;
    int nInputs; // connected
    int nOutputs;
    std::vector<double> firstSamples; // first sample of each connected input
  };

  ObservedPlugin() : VANTOnogpu(InstanceInfo{}) {
    SetMakeGraphicsFunc([this] { return new IGraphics(*this, 548, 520, 60, 1.0f); });
    SetLayoutFunc([this](IGraphics* ui) {
      for (int p = 0; p < NParams(); ++p) ui->AttachControl(new IControl(IRect(), p));
    });
  }

  void OnParamChange(int paramIdx, ParamSource source, int sampleOffset) override {
    const IParam* param = GetParam(paramIdx);
    handlerCalls.push_back({paramIdx, source, param ? param->Value() : 0.0});
    VANTOnogpu::OnParamChange(paramIdx, source, sampleOffset);
  }
  void ResetProcessing() override {
    ++resets;
    VANTOnogpu::ResetProcessing();
  }
  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override {
    Block block{nFrames, NInChansConnected(), NOutChansConnected(), {}};
    for (int c = 0; c < NInChansConnected(); ++c) block.firstSamples.push_back(inputs[c][0]);
    blocks.push_back(block);
    VANTOnogpu::ProcessAudioBlock(inputs, outputs, nFrames);
  }

  // The normalised value the first control bound to a parameter shows.
  double ControlValue(int paramIdx) {
    double value = -1.0;
    if (GetUI()) GetUI()->ForControlWithParam(paramIdx, [&](IControl& c) { value = c.GetValue(); });
    return value;
  }
  double HostValue(int paramIdx) const {
    double value = -1.0;
    GetParameterNormalizedValue(ParamIdentifier(paramIdx).c_str(), &value);
    return value;
  }

  std::vector<HandlerCall> handlerCalls;
  std::vector<Block> blocks;
  int resets = 0;
};

// A temporary data folder for the instances of one test.
struct AAXTestFolder {
  ScopedDataHome dataHome;
};
