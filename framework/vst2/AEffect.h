#pragma once

#include <cstddef>
#include <cstdint>

// The VST 2.4 effect record that a plug-in hands to its host, with the
// callback types of the record and of the host. Layout of 64-bit Linux: no
// calling-convention attribute, natural alignment.

struct AEffect;

// The host's callback and the plug-in's dispatcher share one signature:
// (record, opcode, index, value, pointer, float option) -> pointer-sized result.
using VstDispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index,
                                       intptr_t value, void* ptr, float opt);
using AudioMasterCallback = VstDispatcherProc;
using VstProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs,
                                int32_t sampleFrames);
using VstProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                      int32_t sampleFrames);
using VstSetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using VstGetParameterProc = float (*)(AEffect* effect, int32_t index);

// "VstP", first character in the most significant byte.
constexpr int32_t kVstEffectMagic = 0x56737450;

// Bits of AEffect::flags.
enum VstEffectFlag : int32_t {
  kVstFlagHasEditor = 1,
  kVstFlagCanMono = 8, // obsolete; set only for a one-channel input configuration
  kVstFlagCanReplacing = 16,
  kVstFlagProgramChunks = 32,
  kVstFlagIsSynth = 256,
  kVstFlagNoSoundInStop = 512,
  kVstFlagCanDoubleReplacing = 4096
};

struct AEffect {
  int32_t magic;
  VstDispatcherProc dispatcher;
  VstProcessProc process; // obsolete accumulating process
  VstSetParameterProc setParameter;
  VstGetParameterProc getParameter;
  int32_t numPrograms;
  int32_t numParams;
  int32_t numInputs;
  int32_t numOutputs;
  int32_t flags;
  intptr_t hostReserved1;
  intptr_t hostReserved2;
  int32_t initialDelay;
  int32_t realQualities;
  int32_t offQualities;
  float ioRatio;
  void* object; // the plug-in's own pointer
  void* user;   // the host's pointer: hosts overwrite it, the plug-in never reads it
  int32_t uniqueID;
  int32_t version;
  VstProcessProc processReplacing;
  VstProcessDoubleProc processDoubleReplacing;
  char future[56];
};

static_assert(sizeof(void*) == 8, "the record layout below is the 64-bit one");
static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, numParams) == 44);
static_assert(offsetof(AEffect, numInputs) == 48);
static_assert(offsetof(AEffect, numOutputs) == 52);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, hostReserved1) == 64);
static_assert(offsetof(AEffect, hostReserved2) == 72);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, realQualities) == 84);
static_assert(offsetof(AEffect, offQualities) == 88);
static_assert(offsetof(AEffect, ioRatio) == 92);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, user) == 104);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, version) == 116);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(offsetof(AEffect, future) == 136);
static_assert(sizeof(AEffect) == 192 && alignof(AEffect) == 8);
