#pragma once

#include "framework/aax/AAXResult.h"
#include "framework/aax/AAXStemFormat.h"

#include <cstdint>

// The record that describes one channel configuration of an effect: the stem
// formats of the main connections, the four-character codes that identify the
// maker, the product and this configuration, and the optional connections the
// configuration asks for. Every field has a default; the effect description
// sets the ones it needs. This stand-in models neither meters nor auxiliary
// output stems, so a configuration never has any.
struct AAXConfigurationRecord {
  uint32_t inputStemFormat = AAX_eStemFormat_None;
  uint32_t outputStemFormat = AAX_eStemFormat_None;
  int32_t manufacturerID = 0;
  int32_t productID = 0;
  int32_t nativeTypeID = 0;     // the configuration's code for real-time processing
  int32_t audioSuiteTypeID = 0; // the configuration's code for offline processing
  bool canBypass = false;
  bool sideChainInput = false;
  bool midiInputNode = false;
  bool midiOutputNode = false;
  bool globalMidiNode = false;
  bool transportNode = false;
  int32_t latency = 0; // samples
  uint32_t hybridInputStemFormat = AAX_eStemFormat_None;
  uint32_t hybridOutputStemFormat = AAX_eStemFormat_None;
};

class AAXEffectDescriptor;

// The framework's registration of one configuration on an effect descriptor:
// AAX_ERROR_NULL_OBJECT without a descriptor, else the descriptor's answer.
AAXResult RegisterAAXConfiguration(AAXEffectDescriptor* descriptor,
                                   const AAXConfigurationRecord& record);
