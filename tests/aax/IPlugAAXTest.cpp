/*
 * Drives the plug-in through the AAX layer's calls the way a host would and checks what reaches
 * the plug-in, which the ObservedPlugin records as handler calls, processed blocks and resets. The
 * tests cover initialisation and block-size resets, splitting over-long blocks, side-chain channel
 * order, latency reporting, the layer's own master bypass, parameter identifiers and descriptions,
 * tapers, and the single state chunk. Most tests call EffectInit first, because it sets the rate
 * and block size that later render calls compare against. The editor tests bind an IPlugAAXGUI to
 * the plug-in, and for updates to reach controls that GUI must be initialised and have view
 * contents.
 */
#include "aax/AAXTestPlugin.h"
#include "core/HostIdentification.h"
#include "framework/aax/IPlugAAXGUI.h"
#include "support/CountingPlug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A host context that EffectInit accepts: 48000 Hz with a block size of 256, the values that test
// checks for afterwards.
const AAXHostContext kHost48k{48000.0, 256};

// One stereo block with a mono side chain and a number of outputs.
struct Buffers {
  // Every input is filled with a distinct constant (left 0.25, right -0.5, side 0.125), so the
  // first sample of each input channel shows which buffer arrived where. Outputs start at 9.0, a
  // value the processor's output can be told apart from. outPtrs points into outs, which is never
  // resized after this, so the pointers stay valid for the object's lifetime.
  explicit Buffers(int nFrames, int nOutputs = 2)
      : left(nFrames, 0.25f), right(nFrames, -0.5f), side(nFrames, 0.125f),
        outs(nOutputs, std::vector<float>(nFrames, 9.0f)) {
    for (auto& out : outs) outPtrs.push_back(out.data());
  }
  // Always passes two main inputs; the side chain goes as its own pointer or as null. The output
  // count comes from outPtrs and the frame count from the left buffer's length.
  AAXResult Render(IPlugAAX& plug, bool withSideChain) {
    float* ins[2] = {left.data(), right.data()};
    return plug.RenderAudio(ins, 2, withSideChain ? side.data() : nullptr, outPtrs.data(),
                            static_cast<int32_t>(outPtrs.size()),
                            static_cast<int32_t>(left.size()));
  }
  std::vector<float> left, right, side;
  std::vector<std::vector<float>> outs;
  std::vector<float*> outPtrs;
};

// folder is declared before plug, so the temporary data home exists before the plug-in is built
// and is destroyed only after it.
class IPlugAAXTest : public ::testing::Test {
protected:
  AAXTestFolder folder;
  ObservedPlugin plug;
};

// A fresh plug-in has no host and no reset; EffectInit must set both.
TEST_F(IPlugAAXTest, EffectInitIdentifiesProToolsAndResetsTheProcessing) {
  EXPECT_EQ(plug.GetHost(), kHostUninit);
  EXPECT_EQ(plug.resets, 0);

  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  EXPECT_EQ(plug.GetHost(), kHostProTools);
  EXPECT_EQ(plug.GetHostName(), "ProTools");
  EXPECT_EQ(plug.resets, 1);
  EXPECT_EQ(plug.GetSampleRate(), 48000.0);
  EXPECT_EQ(plug.GetBlockSize(), 256);
  // The reset saw the new rate and block size and re-initialised the processor.
  EXPECT_EQ(plug.processorState.lastSampleRate, 48000.0);
  EXPECT_EQ(plug.processorState.lastBlockSize, 256);
  // The layer runs no reset pass over the parameters.
  EXPECT_TRUE(plug.handlerCalls.empty());

  // A negative block size in the context is refused as an invalid argument.
  EXPECT_EQ(plug.EffectInit(AAXHostContext{48000.0, -1}), AAX_ERROR_INVALID_ARGUMENT);
}

// Traced from a block size of 256 after EffectInit: 128 and 256 frames fit and cause no reset. 300
// causes a reset and raises the block size to 300, after which 300 and 299 fit. kMaxPreparedBlock
// + 500 resets once with the size capped at kMaxPreparedBlock. Because the cap holds it there, the
// same length again causes no further reset.
TEST_F(IPlugAAXTest, OnlyABlockLongerThanTheBlockSizeResetsFromTheProcessCall) {
  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  const int longest = IPlugAAX::kMaxPreparedBlock;
  struct Step {
    int frames;
    int resetsAfter;
    int blockSizeAfter;
  };
  const Step steps[] = {
      {128, 1, 256},
      {256, 1, 256},
      {300, 2, 300},
      {300, 2, 300},
      {299, 2, 300},
      {longest + 500, 3, longest},
      {longest + 500, 3, longest}, // capped at the prepared size: no reset each block
  };
  for (const Step& step : steps) {
    Buffers buffers(step.frames);
    ASSERT_EQ(buffers.Render(plug, true), AAX_SUCCESS);
    EXPECT_EQ(plug.resets, step.resetsAfter) << step.frames;
    EXPECT_EQ(plug.GetBlockSize(), step.blockSizeAfter) << step.frames;
    EXPECT_EQ(plug.processorState.lastBlockSize, step.blockSizeAfter) << step.frames;
  }
  // The longest blocks were processed whole, in pieces.
  ASSERT_GE(plug.blocks.size(), 2u);
  EXPECT_EQ(plug.blocks[plug.blocks.size() - 2].nFrames, longest);
  EXPECT_EQ(plug.blocks.back().nFrames, 500);
}

// The longest block a host can pass, INT32_MAX frames: it runs whole in
// pieces no longer than the prepared buffers. The host gives no buffers
// (nothing to read or write), so the test costs only the pieces.
TEST(IPlugAAXLongBlock, TheLongestBlockAHostCanPassRunsWholeInPreparedPieces) {
  CountingPlug<IPlugAAX> plug;
  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  // Null buffers with zero channels let the layer walk all INT32_MAX frames without touching
  // memory. framesSeen and longestPiece show the total was covered and no piece exceeded the
  // prepared size.
  ASSERT_EQ(plug.RenderAudio(nullptr, 0, nullptr, nullptr, 0, INT32_MAX), AAX_SUCCESS);
  EXPECT_EQ(plug.framesSeen, INT32_MAX);
  EXPECT_LE(plug.longestPiece, IPlugAAX::kMaxPreparedBlock);
}

// With a side chain the processor sees three inputs, main left, main right, then side, matching
// the fill values 0.25, -0.5, 0.125. Without one it sees only the main pair. The output count
// follows what the render call passes, 4 or 2.
TEST_F(IPlugAAXTest, RenderPutsTheSideChainAfterTheMainInputs) {
  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  Buffers withSide(64, 4);
  ASSERT_EQ(withSide.Render(plug, true), AAX_SUCCESS);
  Buffers withoutSide(64, 2);
  ASSERT_EQ(withoutSide.Render(plug, false), AAX_SUCCESS);

  ASSERT_EQ(plug.blocks.size(), 2u);
  EXPECT_EQ(plug.blocks[0].nInputs, 3);
  EXPECT_EQ(plug.blocks[0].nOutputs, 4);
  EXPECT_EQ(plug.blocks[0].firstSamples, (std::vector<double>{0.25, -0.5, 0.125}));
  EXPECT_EQ(plug.blocks[1].nInputs, 2);
  EXPECT_EQ(plug.blocks[1].nOutputs, 2);
  EXPECT_EQ(plug.blocks[1].firstSamples, (std::vector<double>{0.25, -0.5}));
  // The processor's outputs came back: nothing is left of the fill value.
  for (const auto& out : withSide.outs)
    for (float s : out) ASSERT_NE(s, 9.0f);

  // A negative input count is refused as an invalid argument before any processing.
  float* ins[2] = {withSide.left.data(), withSide.right.data()};
  EXPECT_EQ(plug.RenderAudio(ins, -1, nullptr, withSide.outPtrs.data(), 2, 64),
            AAX_ERROR_INVALID_ARGUMENT);
}

// Pro Tools takes the plug-in's wanted latency (always 0) at the next block, not
// from the idle timer.
TEST_F(IPlugAAXTest, TheNextBlockReportsTheWantedLatency) {
  // Firing the timer leaves the latency at 32, so the idle path does not report it. Only the
  // render call makes it 0.
  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  plug.SetLatency(32);
  plug.GetTimer().Fire();
  EXPECT_EQ(plug.GetLatency(), 32);

  Buffers buffers(64);
  ASSERT_EQ(buffers.Render(plug, false), AAX_SUCCESS);
  EXPECT_EQ(plug.GetLatency(), 0);
}

TEST_F(IPlugAAXTest, MasterBypassCopiesInputsWithoutTheProcessorOrTheHandler) {
  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  // The bypass is addressed by the layer's own identifier, not by a plug-in parameter index, and
  // reads back as normalised 1.0.
  ASSERT_EQ(plug.UpdateParameterNormalizedValue(IPlugAAX::kMasterBypassID, 1.0), AAX_SUCCESS);
  EXPECT_TRUE(plug.GetBypassed());
  double hostValue = -1.0;
  ASSERT_EQ(plug.GetParameterNormalizedValue(IPlugAAX::kMasterBypassID, &hostValue), AAX_SUCCESS);
  EXPECT_EQ(hostValue, 1.0);

  Buffers buffers(32);
  ASSERT_EQ(buffers.Render(plug, false), AAX_SUCCESS);
  // While bypassed the processor is not called at all, and each output is an exact copy of the
  // matching main input.
  EXPECT_TRUE(plug.blocks.empty());
  EXPECT_EQ(buffers.outs[0], buffers.left);
  EXPECT_EQ(buffers.outs[1], buffers.right);
  // The host's bypass is the layer's own: no plug-in parameter changes.
  EXPECT_TRUE(plug.handlerCalls.empty());
  // The plug-in's own bypass parameter stays at 0, so the two bypasses are independent.
  EXPECT_EQ(plug.GetParam(kParamBypass)->Value(), 0.0);

  ASSERT_EQ(plug.UpdateParameterNormalizedValue(IPlugAAX::kMasterBypassID, 0.0), AAX_SUCCESS);
  EXPECT_FALSE(plug.GetBypassed());
  // Once the bypass is cleared, the same buffers run through the processor again and one block is
  // recorded.
  ASSERT_EQ(buffers.Render(plug, false), AAX_SUCCESS);
  EXPECT_EQ(plug.blocks.size(), 1u);
}

TEST_F(IPlugAAXTest, AHostChangeReachesTheHandlerOnceFromTheDataModelAndOnceFromTheGUI) {
  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  IPlugAAXGUI gui;
  ASSERT_EQ(gui.Initialize(&plug), AAX_SUCCESS);
  ASSERT_EQ(gui.CreateViewContents(nullptr), AAX_SUCCESS);
  const std::string id = IPlugAAX::ParamIdentifier(kParamOutputVolume);
  IParam& volume = *plug.GetParam(kParamOutputVolume);
  // The control value is taken before the host update, to show the editor does not change until
  // the GUI timer runs.
  const double before = plug.ControlValue(kParamOutputVolume);

  // The data model's update: the parameter is set before the handler runs,
  // and the editor gets the value on the next timer tick.
  ASSERT_EQ(plug.UpdateParameterNormalizedValue(id.c_str(), 0.75), AAX_SUCCESS);
  ASSERT_EQ(plug.handlerCalls.size(), 1u);
  EXPECT_EQ(plug.handlerCalls[0].paramIdx, kParamOutputVolume);
  EXPECT_EQ(plug.handlerCalls[0].source, kHost);
  // The handler already sees the denormalised 0.75, so the parameter was written before the
  // handler was called. The settings mirror carries the same plain value.
  EXPECT_EQ(plug.handlerCalls[0].plainValue, volume.DenormalizeValue(0.75));
  EXPECT_EQ(plug.settings.outputVolumeDb, volume.DenormalizeValue(0.75));
  EXPECT_EQ(plug.HostValue(kParamOutputVolume), 0.75);
  EXPECT_EQ(plug.ControlValue(kParamOutputVolume), before);
  // TimerWakeup is what moves the new value into the bound control.
  ASSERT_EQ(gui.TimerWakeup(), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(plug.ControlValue(kParamOutputVolume), 0.75);

  // The GUI's notification sets the parameter from the host's value again,
  // whatever it holds now, and runs the handler a second time.
  volume.SetPlainValue(0.0);
  ASSERT_EQ(gui.ParameterUpdated(id.c_str()), AAX_SUCCESS);
  ASSERT_EQ(plug.handlerCalls.size(), 2u);
  EXPECT_EQ(plug.handlerCalls[1].paramIdx, kParamOutputVolume);
  EXPECT_EQ(plug.handlerCalls[1].source, kHost);
  EXPECT_EQ(plug.handlerCalls[1].plainValue, volume.DenormalizeValue(0.75));
  EXPECT_EQ(volume.Value(), volume.DenormalizeValue(0.75));

  // The layer's bypass reaches no handler through the GUI either.
  EXPECT_EQ(gui.ParameterUpdated(IPlugAAX::kMasterBypassID), AAX_SUCCESS);
  EXPECT_EQ(plug.handlerCalls.size(), 2u);
  EXPECT_EQ(gui.DeleteViewContents(), AAX_SUCCESS);
  // Deleting the view contents also clears the plug-in's UI pointer, so ControlValue would return
  // -1.0 afterwards.
  EXPECT_EQ(plug.GetUI(), nullptr);
}

// Parameter identifiers are accepted only as the exact decimal index text of an existing
// parameter. The empty text, a sign, a leading zero, a trailing letter, a leading space, the text
// "masterbypass" and kNumParams itself are all refused, both by the data model and by the GUI.
TEST_F(IPlugAAXTest, UnknownIdentifiersAreRefused) {
  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  IPlugAAXGUI gui;
  ASSERT_EQ(gui.Initialize(&plug), AAX_SUCCESS);
  const std::string pastTheEnd = std::to_string(kNumParams);
  for (const char* id : {"", "-1", "01", "4x", " 4", "masterbypass", pastTheEnd.c_str()}) {
    double value = -1.0;
    EXPECT_EQ(plug.UpdateParameterNormalizedValue(id, 0.5), AAX_ERROR_UNKNOWN_PARAMETER) << id;
    EXPECT_EQ(plug.GetParameterNormalizedValue(id, &value), AAX_ERROR_UNKNOWN_PARAMETER) << id;
    EXPECT_EQ(gui.ParameterUpdated(id), AAX_ERROR_UNKNOWN_PARAMETER) << id;
  }
  EXPECT_EQ(plug.UpdateParameterNormalizedValue(nullptr, 0.5), AAX_ERROR_UNKNOWN_PARAMETER);
  // "4" is a valid identifier, so the NaN value is what gets refused, and as an invalid argument
  // rather than an unknown parameter.
  EXPECT_EQ(plug.UpdateParameterNormalizedValue("4", std::nan("")), AAX_ERROR_INVALID_ARGUMENT);
  // None of the refused calls reaches the handler.
  EXPECT_TRUE(plug.handlerCalls.empty());

  // A GUI that was never bound to a plug-in reports a null object, both from Initialize(nullptr)
  // and from later calls.
  IPlugAAXGUI unbound;
  EXPECT_EQ(unbound.Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(unbound.ParameterUpdated("4"), AAX_ERROR_NULL_OBJECT);
}

TEST_F(IPlugAAXTest, ParametersAreDescribedAsListsOrNumbersWithTheLayersBypassLast) {
  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  int32_t count = 0;
  ASSERT_EQ(plug.GetNumberOfParameters(&count), AAX_SUCCESS);
  // The count is one more than the plug-in's parameters because the layer's master bypass is
  // appended at index kNumParams.
  ASSERT_EQ(count, kNumParams + 1);

  for (int i = 0; i < kNumParams; ++i) {
    const IParam& param = *plug.GetParam(i);
    AAXParameterDescription d;
    ASSERT_EQ(plug.GetParameterDescription(i, &d), AAX_SUCCESS);
    SCOPED_TRACE(param.GetParamName());
    EXPECT_EQ(d.identifier, std::to_string(i));
    EXPECT_EQ(d.name, param.GetParamName());
    EXPECT_EQ(d.minValue, param.MinValue());
    EXPECT_EQ(d.maxValue, param.MaxValue());
    EXPECT_EQ(d.defaultNormalized, param.NormalizeValue(param.DefaultValue()));
    // The host starts from the parameters' current values.
    EXPECT_EQ(plug.HostValue(i), param.NormalizeValue(param.Value()));
    // Bool and enum parameters are described as lists carrying their value texts. Every other type
    // is a number carrying a unit label and no texts.
    const bool isList = param.Type() == IParam::kTypeBool || param.Type() == IParam::kTypeEnum;
    EXPECT_EQ(d.kind, isList ? AAXParameterDescription::kList : AAXParameterDescription::kNumber);
    if (isList) {
      ASSERT_EQ(static_cast<int>(d.valueTexts.size()), param.CountValueTexts());
      for (int k = 0; k < param.CountValueTexts(); ++k)
        EXPECT_EQ(d.valueTexts[static_cast<size_t>(k)], param.GetValueTextAt(k));
    } else {
      EXPECT_TRUE(d.valueTexts.empty());
      EXPECT_EQ(d.unitLabel, param.GetUnitLabel());
    }
  }

  // Spot checks against the parameter table.
  AAXParameterDescription d;
  plug.GetParameterDescription(kParamFilterSlope, &d);
  EXPECT_EQ(d.kind, AAXParameterDescription::kList);
  EXPECT_FALSE(d.valueTexts.empty());
  plug.GetParameterDescription(kParamXOver1, &d);
  EXPECT_EQ(d.kind, AAXParameterDescription::kNumber);
  EXPECT_EQ(d.unitLabel, "Hz");
  // Exactly four parameters are closed to host automation: GUI scale, tooltips, keyboard control
  // and the online update check.
  for (int i = 0; i < kNumParams; ++i) {
    plug.GetParameterDescription(i, &d);
    const bool hostMayAutomate = i != kParamGuiScale && i != kParamTooltips &&
                                 i != kParamKeyboardControl && i != kParamOnlineUpdateCheck;
    EXPECT_EQ(d.automatable, hostMayAutomate) << i;
  }

  // Index kNumParams describes the bypass as an Off/On list that the host may automate. kNumParams
  // + 1 is past the end.
  ASSERT_EQ(plug.GetParameterDescription(kNumParams, &d), AAX_SUCCESS);
  EXPECT_EQ(d.identifier, IPlugAAX::kMasterBypassID);
  EXPECT_EQ(d.name, "Master Bypass");
  EXPECT_EQ(d.kind, AAXParameterDescription::kList);
  EXPECT_EQ(d.valueTexts, (std::vector<std::string>{"Off", "On"}));
  EXPECT_TRUE(d.automatable);
  EXPECT_EQ(plug.GetParameterDescription(kNumParams + 1, &d), AAX_ERROR_UNKNOWN_PARAMETER);
}

// Needs no EffectInit. Normalised 0.5 maps below the arithmetic middle of the crossover range, and
// the plain value maps back to 0.5 within 1e-3.
TEST_F(IPlugAAXTest, TheTaperFollowsTheParametersShape) {
  const std::string id = IPlugAAX::ParamIdentifier(kParamXOver2);
  const IParam& crossover = *plug.GetParam(kParamXOver2);
  double plain = 0.0;
  ASSERT_EQ(plug.GetParameterValueFromNormalized(id.c_str(), 0.5, &plain), AAX_SUCCESS);
  EXPECT_EQ(plain, crossover.DenormalizeValue(0.5));
  // A curved taper, not the midpoint of the range.
  EXPECT_LT(plain, (crossover.MinValue() + crossover.MaxValue()) / 2.0);
  double normalized = 0.0;
  ASSERT_EQ(plug.GetParameterNormalizedFromValue(id.c_str(), plain, &normalized), AAX_SUCCESS);
  EXPECT_NEAR(normalized, 0.5, 1e-3);
}

TEST_F(IPlugAAXTest, ChunkCallsServeOneChunkAndRefuseOtherIdentifiersAndIndices) {
  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  // The one chunk identifier the layer serves. "MT75" below stands for any other identifier.
  const int32_t uniqueID = FourCharCode("MT74");
  int32_t count = 0;
  ASSERT_EQ(plug.GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 1);
  int32_t id = 0;
  ASSERT_EQ(plug.GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, uniqueID);
  EXPECT_EQ(plug.GetChunkIDFromIndex(1, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
  EXPECT_EQ(plug.GetChunkIDFromIndex(-1, &id), AAX_ERROR_INVALID_CHUNK_INDEX);

  const int32_t otherID = FourCharCode("MT75");
  uint32_t size = 1234;
  EXPECT_EQ(plug.GetChunkSize(otherID, &size), AAX_ERROR_INVALID_CHUNK_ID);
  // A refused size request also sets the reported size to 0, even though it started at 1234.
  EXPECT_EQ(size, 0u);
  std::vector<uint8_t> bytes(65536);
  EXPECT_EQ(plug.GetChunk(otherID, bytes.data(), static_cast<uint32_t>(bytes.size()), &size),
            AAX_ERROR_INVALID_CHUNK_ID);

  ASSERT_EQ(plug.GetChunkSize(uniqueID, &size), AAX_SUCCESS);
  ASSERT_GT(size, 32u);
  ASSERT_EQ(plug.GetChunk(uniqueID, bytes.data(), static_cast<uint32_t>(bytes.size()), &size),
            AAX_SUCCESS);
  EXPECT_EQ(plug.SetChunk(otherID, bytes.data(), size), AAX_ERROR_INVALID_CHUNK_ID);
  int32_t changes = -1;
  // Neither the refused chunk reads nor the refused SetChunk count as a change or call the
  // handler.
  plug.GetNumberOfChanges(&changes);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(plug.handlerCalls.empty());
}

TEST_F(IPlugAAXTest, AChunkRoundTripsAndTheSetChunkCallUpdatesHostEditorAndChangeCounter) {
  const int32_t uniqueID = FourCharCode("MT74");
  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  // Four parameters of different kinds are moved to normalised 0.8, so the chunk carries values
  // other than the defaults.
  const int changed[] = {kParamOutputVolume, kParamFilterSlope, kParamXOver3, kParamDimDb};
  for (int p : changed)
    ASSERT_EQ(plug.UpdateParameterNormalizedValue(IPlugAAX::ParamIdentifier(p).c_str(), 0.8),
              AAX_SUCCESS);

  uint32_t size = 0;
  ASSERT_EQ(plug.GetChunkSize(uniqueID, &size), AAX_SUCCESS);
  std::vector<uint8_t> bytes(size);
  uint32_t written = 0;
  // A buffer one byte too small is refused, and the caller is still told the full size it needs.
  EXPECT_EQ(plug.GetChunk(uniqueID, bytes.data(), size - 1, &written), AAX_ERROR_BUFFER_TOO_SMALL);
  EXPECT_EQ(written, size);
  ASSERT_EQ(plug.GetChunk(uniqueID, bytes.data(), size, &written), AAX_SUCCESS);
  ASSERT_EQ(written, size);
  // The chunk data is the state chunk itself, with no further header.
  EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);

  // A second instance receives the chunk, with an editor open so the push into its controls can be
  // observed.
  ObservedPlugin other;
  ASSERT_EQ(other.EffectInit(kHost48k), AAX_SUCCESS);
  IPlugAAXGUI gui;
  ASSERT_EQ(gui.Initialize(&other), AAX_SUCCESS);
  ASSERT_EQ(gui.CreateViewContents(nullptr), AAX_SUCCESS);
  ASSERT_EQ(other.SetChunk(uniqueID, bytes.data(), size), AAX_SUCCESS);

  for (int p = 0; p < kNumParams; ++p) {
    SCOPED_TRACE(other.GetParam(p)->GetParamName());
    const double value = other.GetParam(p)->Value();
    const double normalized = other.GetParam(p)->NormalizeValue(value);
    // The state travels as text, so the values agree to its printed precision.
    const double sent = plug.GetParam(p)->Value();
    // The tolerance is relative with a floor of 1. For example, a sent value of 20 allows 2e-5,
    // while 0.5 allows 1e-6.
    EXPECT_NEAR(value, sent, 1e-6 * std::max(1.0, std::fabs(sent)));
    // Sent to the host and pushed into the editor at once, without a timer tick.
    EXPECT_EQ(other.HostValue(p), normalized);
    EXPECT_DOUBLE_EQ(other.ControlValue(p), normalized);
  }
  // The changed parameters differ from their defaults on the receiving side, so the round trip
  // cannot pass by leaving defaults in place.
  for (int p : changed) EXPECT_NE(other.GetParam(p)->Value(), other.GetParam(p)->DefaultValue());
  int32_t changes = 0;
  ASSERT_EQ(other.GetNumberOfChanges(&changes), AAX_SUCCESS);
  // One successful SetChunk counts as exactly one change.
  EXPECT_EQ(changes, 1);
}

TEST_F(IPlugAAXTest, ADamagedChunkIsRefusedWithNothingChanged) {
  const int32_t uniqueID = FourCharCode("MT74");
  ASSERT_EQ(plug.EffectInit(kHost48k), AAX_SUCCESS);
  std::vector<double> before;
  for (int p = 0; p < kNumParams; ++p) before.push_back(plug.GetParam(p)->Value());
  const std::string id = IPlugAAX::ParamIdentifier(kParamOutputVolume);
  // A host value the plug-in side does not share: a refused chunk leaves it.
  ASSERT_EQ(plug.UpdateParameterNormalizedValue(id.c_str(), 0.1), AAX_SUCCESS);
  plug.GetParam(kParamOutputVolume)->SetPlainValue(before[kParamOutputVolume]);

  const char junk[] = "JUNKJUNKJUNKJUNK";
  // sizeof includes the terminating zero, so 17 bytes of text that is not a valid state chunk are
  // passed.
  EXPECT_EQ(plug.SetChunk(uniqueID, junk, sizeof junk), AAX_ERROR_INVALID_ARGUMENT);
  // A null pointer with size 0 is an invalid argument, while null with a non-zero size below is a
  // null object.
  EXPECT_EQ(plug.SetChunk(uniqueID, nullptr, 0), AAX_ERROR_INVALID_ARGUMENT);
  for (int p = 0; p < kNumParams; ++p) EXPECT_EQ(plug.GetParam(p)->Value(), before[p]) << p;
  EXPECT_EQ(plug.HostValue(kParamOutputVolume), 0.1);
  int32_t changes = 0;
  plug.GetNumberOfChanges(&changes);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(plug.SetChunk(uniqueID, nullptr, 8), AAX_ERROR_NULL_OBJECT);
}

} // namespace
