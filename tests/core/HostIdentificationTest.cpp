/*
 * Checks the host lookup that maps a product text to a numeric host id, and the reverse mapping
 * from an id to a display name. The table lists every id from 1 to 60 with the text that must find
 * it and the name it must show. The lookups are checked for case, for a needle embedded in longer
 * text, for priority when several needles match, for bytes outside ASCII and for the limit on how
 * much text is examined.
 */
#include "core/HostIdentification.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// needle is the text the lookup must find, matched without regard to case. display is what
// GetHostDisplayName must write for that id.
struct KnownHost {
  int32_t id;
  const char* needle;
  const char* display;
};

// Every host with its needle and display name, in id order.
const KnownHost kKnownHosts[] = {
    {1, "reaper", "Reaper"},
    {2, "protools", "Protools"},
    {3, "cubase", "Cubase"},
    {4, "nuendo", "Nuendo"},
    {5, "cakewalk", "Cakewalk"},
    {6, "vegas", "Vegas"},
    {7, "fruity", "FL Studio"},
    {8, "samplitude", "Samplitude"},
    {9, "live", "Ableton Live"},
    {10, "tracktion", "Tracktion"},
    {11, "ntracks", "n-Track Studio"},
    {12, "melodyne", "Melodyne"},
    {13, "vstmanlib", "Vst-Scanner"},
    {14, "aulab", "Aulab"},
    {15, "forte", "Forte"},
    {16, "chainer", "Chainer"},
    {17, "audition", "Audition"},
    {18, "orion", "Orion"},
    {19, "bias", "Bias"},
    {20, "sawstudio", "Sawstudio"},
    {21, "logic", "Logic Pro"},
    {22, "garageband", "Garageband"},
    {23, "digital", "Digital Performer"},
    {24, "standalone", "Standalone"},
    {25, "audiomulch", "Audiomulch"},
    {26, "presonus", "Studio One"},
    {27, "vst3plugintesthost", "Vst3 Test Host"},
    {28, "ardour", "Ardour"},
    {29, "renoise", "Renoise"},
    {30, "openmpt", "OpenMPT"},
    {31, "wavelab", "Wavelab"},
    {32, "wavelab elements", "Wavelab Elements"},
    {33, "twistedwave", "TwistedWave"},
    {34, "bitwig studio", "Bitwig Studio"},
    {35, "www", "WWW"},
    {36, "reason", "Reason"},
    {37, "gwvst", "GoldWave"},
    {38, "waveform", "Waveform"},
    {39, "audacity", "Audacity"},
    {40, "acoustica", "Acoustica"},
    {41, "plugindoctor", "Plugindoctor"},
    {42, "izotope rx", "Izotope RX"},
    {43, "savihost", "Savihost"},
    {44, "blue cat's vst host", "Blue Cat's Vst Host"},
    {45, "sadie", "Sadie"},
    {46, "spectralayers", "SpectraLayers"},
    {47, "vsthost", "VSTHost"},
    {48, "vst plugin analyser", "VST Plugin Analyser"},
    {49, "wavosaur", "Wavosaur"},
    {50, "mixbus32c", "Mixbus32C"},
    {51, "kv_elementfx", "Kushview Element"},
    {52, "juce vst host", "Juce VST Host"},
    {53, "komplete kontrol", "NI Komplete Kontrol"},
    {54, "vst3shell", "VST3Shell"},
    {55, "com.uaudio.luna", "Luna"},
    {56, "audiogridderserver", "AudioGridderServer"},
    {57, "vst live", "VST Live"},
    {58, "equalizer apo", "Equalizer APO"},
    {59, "architect", "Architect"},
    {60, "izotope vst3 host", "Izotope VST3 Host"},
};

// Casting to unsigned char keeps std::toupper defined for bytes above 127.
std::string Upper(const char* text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

TEST(HostIdentification, EveryNeedleFindsItsHostInAnyCaseAndAnyPosition) {
  // Guards that the table covers all 60 ids.
  ASSERT_EQ(std::size(kKnownHosts), 60u);
  for (const KnownHost& host : kKnownHosts) {
    SCOPED_TRACE(host.needle);
    EXPECT_EQ(LookUpHostId(host.needle), host.id);
    EXPECT_EQ(LookUpHostId(Upper(host.needle).c_str()), host.id);
    // The needle is wrapped, as in "My reaper 12.3", so a match anywhere in the text counts.
    EXPECT_EQ(LookUpHostId((std::string("My ") + host.needle + " 12.3").c_str()), host.id);
  }
  // "Element" holds no table needle as a whole, yet it maps to 51.
  EXPECT_EQ(LookUpHostId("Element"), 51);
}

TEST(HostIdentification, DisplayNames) {
  // The name is preset to other text, so each call must overwrite it rather than append.
  std::string name = "previous text";
  for (const KnownHost& host : kKnownHosts) {
    GetHostDisplayName(host.id, name);
    EXPECT_EQ(name, host.display) << "id " << host.id;
  }
  // Zero, negatives, 61 and both int32 extremes all give "Unknown".
  for (int32_t id : {0, -1, 61, INT32_MIN, INT32_MAX}) {
    name = "previous text";
    GetHostDisplayName(id, name);
    EXPECT_EQ(name, "Unknown") << "id " << id;
  }
}

TEST(HostIdentification, ProductTexts) {
  const std::string x249(249, 'x');
  struct Case {
    std::string text;
    int32_t expected;
  };
  // "Pro Tools Ultimate" gives 0 because the needle "protools" has no space. "Studio One" alone
  // gives 0 because id 26 is found through "presonus". "WaveLab Elements 11" gives 32, not 31, so
  // "wavelab elements" is tried before the shorter "wavelab". Of 249 'x' plus "reaper", the needle
  // ends at character 255 and is found. One more 'x' pushes its last letter to character 256, so
  // nothing is found.
  const Case cases[] = {
      {"", 0},
      {"Pro Tools Ultimate", 0},
      {"PRO TOOLS ULTIMATE", 0},
      {"pro tools ultimate", 0},
      {"ProTools", 2},
      {"Ableton Live 11", 9},
      {"Steinberg VST Live", 57},
      {"WaveLab Elements 11", 32},
      {"WaveLab Pro", 31},
      {"Bitwig Studio", 34},
      {"Studio One", 0},
      {"PreSonus Studio One", 26},
      // The test order decides, not the position in the text.
      {"reaper cubase", 1},
      {"cubase reaper", 1},
      {"Ableton Live Standalone", 9},
      {"www standalone", 24},
      {"kv_elementfx", 51},
      // Bytes outside ASCII are left alone and do not hide a needle.
      {"\xC3\x84 ARDOUR \xFF", 28},
      // Only the first 255 characters are examined.
      {x249 + "reaper", 1},
      {x249 + "xreaper", 0},
      {std::string(294, 'x') + "reaper", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookUpHostId(c.text.c_str()), c.expected) << '"' << c.text << '"';
  }
  // A null text gives 0, the same as empty text.
  EXPECT_EQ(LookUpHostId(nullptr), 0);
}

} // namespace
