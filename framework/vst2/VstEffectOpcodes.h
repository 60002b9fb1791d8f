#pragma once

#include <cstdint>

// Opcodes of the plug-in's dispatcher (host -> plug-in). Only the numbers bind;
// the comments give the use of index, value, ptr and opt.
enum VstEffectOpcode : int32_t {
  kEffOpen = 0,
  kEffClose = 1,
  kEffSetProgram = 2,      // value: program
  kEffGetProgram = 3,      // -> current program
  kEffSetProgramName = 4,  // ptr: text
  kEffGetProgramName = 5,  // ptr: char[kVstProgNameLimit]
  kEffGetParamLabel = 6,   // index, ptr: char[kVstParamTextLimit]
  kEffGetParamDisplay = 7, // index, ptr: char[kVstParamTextLimit]
  kEffGetParamName = 8,    // index, ptr: char[kVstParamNameLimit]
  kEffSetSampleRate = 10,  // opt: rate
  kEffSetBlockSize = 11,   // value: largest block
  kEffMainsChanged = 12,   // value: 1 resume, 0 suspend
  kEffEditGetRect = 13,    // ptr: rectangle** -> 1 when there is an editor
  kEffEditOpen = 14,       // ptr: parent window (the X11 window id as the pointer's value)
  kEffEditClose = 15,
  kEffEditIdle = 19,              // from the host's editor thread, about 25 times a second
  kEffGetChunk = 23,              // index: 0 bank, else program; ptr: void** -> byte count
  kEffSetChunk = 24,              // index: 0 bank, else program; value: byte count; ptr: data
  kEffProcessEvents = 25,         // ptr: event list
  kEffCanBeAutomated = 26,        // index -> 1 or 0
  kEffString2Parameter = 27,      // index, ptr: text (null: only asks) -> 1 when taken
  kEffGetProgramNameIndexed = 29, // index, ptr: char[kVstProgNameLimit] -> 1 or 0
  kEffGetInputProperties = 33,    // index, ptr: VstPinProperties* -> 1 when filled
  kEffGetOutputProperties = 34,   // index, ptr: VstPinProperties* -> 1 when filled
  kEffGetPlugCategory = 35,       // -> VstPlugCategory
  kEffSetSpeakerArrangement = 42, // value: input arrangement*, ptr: output arrangement*
  kEffSetBypass = 44,             // value: 1 bypass
  kEffGetEffectName = 45,         // ptr: char[kVstEffectNameLimit]
  kEffGetVendorString = 47,       // ptr: char[kVstVendorLimit]
  kEffGetProductString = 48,      // ptr: char[kVstProductLimit]
  kEffGetVendorVersion = 49,
  kEffVendorSpecific = 50, // index: vendor code, value and ptr: the vendor's
  kEffCanDo = 51,          // ptr: text -> 1 yes, 0 unknown, -1 no
  kEffGetTailSize = 52,
  kEffIdle = 53,
  kEffGetParameterProperties = 56, // index, ptr: VstParameterProperties* -> 1 when filled
  kEffGetVstVersion = 58,
  kEffEditKeyDown = 59, // index: character, value: virtual key, opt: modifiers -> 1 when taken
  kEffEditKeyUp = 60,   // as kEffEditKeyDown
  kEffBeginSetProgram = 67,
  kEffEndSetProgram = 68,
  kEffStartProcess = 71,
  kEffStopProcess = 72,
  kEffSetProcessPrecision = 77, // value: kVstPrecision32 or kVstPrecision64
  kEffGetNumMidiInputChannels = 78,
  kEffGetNumMidiOutputChannels = 79
};

// Values of kEffSetProcessPrecision.
enum VstProcessPrecision : int32_t { kVstPrecision32 = 0, kVstPrecision64 = 1 };

// Results of kEffGetPlugCategory.
enum VstPlugCategory : int32_t {
  kVstCategoryUnknown = 0,
  kVstCategoryEffect = 1,
  kVstCategorySynth = 2
};

// The interface version a 2.4 plug-in reports (kEffGetVstVersion).
constexpr int32_t kVstInterfaceVersion = 2400;
