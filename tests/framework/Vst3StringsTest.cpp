/*
 * Tests the string helpers against tables of edge cases: fixed-width record fields (zero fill, cut
 * at full width, null text), UTF-8 to UTF-16 conversion in both directions (astral characters,
 * buffer limits, malformed input) and the narrowing of host names to 8 bits.
 */
#include "framework/vst3/Vst3Strings.h"

#include <gtest/gtest.h>

#include <string>

using namespace vst3;

namespace {

TEST(Vst3Strings, FixedFieldsAreZeroFilledAndCutAtTheirWidth) {
  struct Case {
    const char* text;
    std::string expected; // all 8 bytes of the field
  };
  const Case cases[] = {
      {"Fx|EQ", std::string("Fx|EQ\0\0\0", 8)},
      {"", std::string(8, '\0')},
      {"12345678", "12345678"},  // full width: no terminator
      {"123456789", "12345678"}, // longer: cut
      {nullptr, std::string(8, '\0')},
  };
  for (const Case& c : cases) {
    // The buffer is one byte wider than the width passed and is pre-filled with 'x', so the ninth
    // byte shows any write past the field. The "12345678" case shows that a text of full width
    // keeps no terminator.
    char field[9];
    std::memset(field, 'x', sizeof field);
    CopyToField(field, 8, c.text);
    EXPECT_EQ(std::string(field, 8), c.expected) << (c.text ? c.text : "(null)");
    EXPECT_EQ(field[8], 'x') << "nothing is written past the field";
  }
}

TEST(Vst3Strings, Utf8AndUtf16RoundTripAndCut) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"Output 3", u"Output 3"},
      {"\xC2\xB0"
       "C",
       u"\u00B0C"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
  };
  for (const Case& c : cases) {
    char16_t wide[16];
    Utf8ToUtf16(c.utf8, wide, 16);
    EXPECT_EQ(std::u16string(wide), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16.c_str(), 16), c.utf8);
  }

  // Four units hold three characters and the terminator, so "abcdef" gives "abc".
  char16_t small[4];
  Utf8ToUtf16("abcdef", small, 4);
  EXPECT_EQ(std::u16string(small), u"abc");
  // After "ab" only one unit is left, but the character needs two, so it is dropped whole.
  Utf8ToUtf16("ab\xF0\x9F\x8E\xB5", small, 4); // a surrogate pair never splits
  EXPECT_EQ(std::u16string(small), u"ab");
  Utf8ToUtf16("a\xFF"
              "b\xC3",
              small, 4); // malformed bytes
  // 0xFF becomes U+FFFD. With four units, what the trailing lone 0xC3 would become cannot be seen
  // here.
  EXPECT_EQ(std::u16string(small), u"a\uFFFDb");
  Utf8ToUtf16(nullptr, small, 4);
  EXPECT_EQ(small[0], 0);

  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  // A lone high surrogate comes out as EF BF BD, the UTF-8 form of U+FFFD.
  EXPECT_EQ(Utf16ToUtf8(lone, 16), "a\xEF\xBF\xBD"
                                   "b");
  EXPECT_EQ(Utf16ToUtf8(u"abcdef", 3), "abc") << "reads at most maxUnits units";
  EXPECT_EQ(Utf16ToUtf8(nullptr, 3), "");
}

TEST(Vst3Strings, HostNameKeepsTheLowByteAndAtMost127Characters) {
  char out[128];
  // Only the low byte of each unit is kept: U+0141 becomes 0x41 'A' and U+00E9 becomes 0xE9.
  HostNameTo8Bit(u"Cubase \u0141\u00E9", out);
  EXPECT_EQ(std::string(out), "Cubase A\xE9");

  std::u16string longName(300, u'y');
  HostNameTo8Bit(longName.c_str(), out);
  EXPECT_EQ(std::string(out), std::string(127, 'y'));

  HostNameTo8Bit(nullptr, out);
  EXPECT_EQ(out[0], '\0');
}

} // namespace
