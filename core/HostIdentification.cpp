/*
 * Maps the product text a host reports to a numeric host id, and maps ids back to the names shown
 * to the user. LookUpHostId lowercases at most 255 ASCII characters into a stack buffer. It then
 * tests the needle table in order with a substring search, so the earliest matching needle
 * decides. GetHostDisplayName indexes the name table directly by id, so a name's position in that
 * table is its id. A needle's id, not its position, selects the display name.
 */
#include "core/HostIdentification.h"

#include <cstddef>
#include <cstring>

namespace {

// Pairs a lowercase substring with the host id it identifies; several needles may share one id, as
// id 51 does.
struct HostNeedle {
  int32_t id;
  const char* needle;
};

// Needles in the order they are tested. The first needle found wins, so a
// needle that contains another comes first ("vst live" before "live",
// "wavelab elements" before "wavelab"), and the very general "standalone"
// and "www" come last.
constexpr HostNeedle kNeedlesInTestOrder[] = {
    {57, "vst live"},
    {1, "reaper"},
    {2, "protools"},
    {3, "cubase"},
    {4, "nuendo"},
    {5, "cakewalk"},
    {6, "vegas"},
    {7, "fruity"},
    {8, "samplitude"},
    {9, "live"},
    {10, "tracktion"},
    {11, "ntracks"},
    {12, "melodyne"},
    {13, "vstmanlib"},
    {14, "aulab"},
    {15, "forte"},
    {16, "chainer"},
    {17, "audition"},
    {18, "orion"},
    {19, "bias"},
    {20, "sawstudio"},
    {21, "logic"},
    {22, "garageband"},
    {23, "digital"},
    {25, "audiomulch"},
    {26, "presonus"},
    {27, "vst3plugintesthost"},
    {28, "ardour"},
    {29, "renoise"},
    {30, "openmpt"},
    {32, "wavelab elements"},
    {31, "wavelab"},
    {33, "twistedwave"},
    {34, "bitwig studio"},
    {36, "reason"},
    {37, "gwvst"},
    {38, "waveform"},
    {39, "audacity"},
    {40, "acoustica"},
    {41, "plugindoctor"},
    {42, "izotope rx"},
    {43, "savihost"},
    {44, "blue cat's vst host"},
    {45, "sadie"},
    {46, "spectralayers"},
    {47, "vsthost"},
    {48, "vst plugin analyser"},
    {49, "wavosaur"},
    {50, "mixbus32c"},
    {51, "kv_elementfx"},
    {51, "element"},
    {52, "juce vst host"},
    {53, "komplete kontrol"},
    {54, "vst3shell"},
    {55, "com.uaudio.luna"}, // the host's application bundle identifier
    {56, "audiogridderserver"},
    {58, "equalizer apo"},
    {59, "architect"},
    {60, "izotope vst3 host"},
    {24, "standalone"},
    {35, "www"},
};

// Display names indexed by host id; entry 0 stands for every unknown id.
constexpr const char* kDisplayNames[kHostLastKnown + 1] = {
    "Unknown",
    "Reaper",
    "Protools",
    "Cubase",
    "Nuendo",
    "Cakewalk",
    "Vegas",
    "FL Studio",
    "Samplitude",
    "Ableton Live",
    "Tracktion",
    "n-Track Studio",
    "Melodyne",
    "Vst-Scanner",
    "Aulab",
    "Forte",
    "Chainer",
    "Audition",
    "Orion",
    "Bias",
    "Sawstudio",
    "Logic Pro",
    "Garageband",
    "Digital Performer",
    "Standalone",
    "Audiomulch",
    "Studio One",
    "Vst3 Test Host",
    "Ardour",
    "Renoise",
    "OpenMPT",
    "Wavelab",
    "Wavelab Elements",
    "TwistedWave",
    "Bitwig Studio",
    "WWW",
    "Reason",
    "GoldWave",
    "Waveform",
    "Audacity",
    "Acoustica",
    "Plugindoctor",
    "Izotope RX",
    "Savihost",
    "Blue Cat's Vst Host",
    "Sadie",
    "SpectraLayers",
    "VSTHost",
    "VST Plugin Analyser",
    "Wavosaur",
    "Mixbus32C",
    "Kushview Element",
    "Juce VST Host",
    "NI Komplete Kontrol",
    "VST3Shell",
    "Luna",
    "AudioGridderServer",
    "VST Live",
    "Equalizer APO",
    "Architect",
    "Izotope VST3 Host",
};

// Longest prefix of the product text that is examined; the buffer adds one byte for the
// terminator.
constexpr std::size_t kExaminedLength = 255;

// Folds only 'A'..'Z'; every other byte, including the bytes of multibyte UTF-8, passes unchanged
// and can only match a needle byte for byte.
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

int32_t LookUpHostId(const char* productText) {
  if (productText == nullptr) return kHostUnknown;

  // Copying stops at the terminator or after 255 characters, so at most 255 bytes of the text are
  // read and the copy is always terminated.
  char lowered[kExaminedLength + 1];
  std::size_t length = 0;
  while (length < kExaminedLength && productText[length] != '\0') {
    lowered[length] = LowerAscii(productText[length]);
    ++length;
  }
  lowered[length] = '\0';

  // The first needle found anywhere in the lowered text returns. Example: a text containing the
  // needles of both id 57 and id 9 gets 57, because that needle is listed earlier.
  for (const HostNeedle& entry : kNeedlesInTestOrder) {
    if (std::strstr(lowered, entry.needle) != nullptr) return entry.id;
  }
  return kHostUnknown;
}

void GetHostDisplayName(int32_t hostId, std::string& out) {
  // Ids below 1, including the -1 "not yet identified" value, and ids above 60 all use entry 0, so
  // the index stays inside the table.
  const bool known = hostId >= 1 && hostId <= kHostLastKnown;
  out = kDisplayNames[known ? hostId : 0];
}
