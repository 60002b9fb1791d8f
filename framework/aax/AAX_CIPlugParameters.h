#pragma once

#include "framework/aax/AAXParameterDescription.h"
#include "framework/aax/AAXResult.h"

#include <cstdint>

// What the host tells an effect when it initialises it.
struct AAXHostContext {
  double sampleRate = 44100.0;
  int32_t maxBlockSize = 0; // the longest block the host expects to send, in frames
};

// The parameters part of an effect instance: the object the effect-parameters
// factory callback returns and the host holds. The host reaches the instance
// only through these calls, and releases it by deleting it through this
// interface. Parameters are known to the host by identifier texts.
class AAX_CIPlugParameters {
public:
  virtual ~AAX_CIPlugParameters() = default;

  // Initialises the effect, once, before the host's other calls.
  virtual AAXResult EffectInit(const AAXHostContext& context) = 0;

  // --- Parameters ---
  virtual AAXResult GetNumberOfParameters(int32_t* count) const = 0;
  virtual AAXResult GetParameterDescription(int32_t index,
                                            AAXParameterDescription* description) const = 0;
  // The host's current normalised value of a parameter.
  virtual AAXResult GetParameterNormalizedValue(const char* identifier, double* value) const = 0;
  // The host's data model sets a parameter (automation, control surfaces).
  virtual AAXResult UpdateParameterNormalizedValue(const char* identifier, double value) = 0;
  // The parameter's taper: plain value from a normalised one and back.
  virtual AAXResult GetParameterValueFromNormalized(const char* identifier, double normalized,
                                                    double* value) const = 0;
  virtual AAXResult GetParameterNormalizedFromValue(const char* identifier, double value,
                                                    double* normalized) const = 0;

  // --- State chunks ---
  virtual AAXResult GetNumberOfChunks(int32_t* count) const = 0;
  virtual AAXResult GetChunkIDFromIndex(int32_t index, int32_t* chunkID) const = 0;
  virtual AAXResult GetChunkSize(int32_t chunkID, uint32_t* size) const = 0;
  // Copies the chunk into data; *size receives its length (also when the
  // capacity is too small, so the host can retry).
  virtual AAXResult GetChunk(int32_t chunkID, void* data, uint32_t capacity,
                             uint32_t* size) const = 0;
  virtual AAXResult SetChunk(int32_t chunkID, const void* data, uint32_t size) = 0;
  // The count of state changes the host made through SetChunk.
  virtual AAXResult GetNumberOfChanges(int32_t* count) const = 0;

  // --- Audio (on the host's audio thread) ---
  // One block: the main inputs, the side-chain input (null when not
  // connected) and the outputs, each channel nFrames samples long.
  virtual AAXResult RenderAudio(float* const* inputs, int32_t nInputs, float* sideChain,
                                float* const* outputs, int32_t nOutputs, int32_t nFrames) = 0;
};
