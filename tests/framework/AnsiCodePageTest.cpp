#include "framework/AnsiCodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AnsiCodePage, Utf8ToWindows1252) {
  const struct {
    std::string utf8;
    std::string ansi;
  } cases[] = {
      {"Init", "Init"},
      {"", ""},
      {"Caf\xC3\xA9 \xC3\xBF", "Caf\xE9 \xFF"},                             // Latin-1 range
      {"\xE2\x82\xAC \xE2\x80\x93 \xC5\x92", "\x80 \x96 \x8C"},             // the 0x80..0x9F extras
      {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\x81\x8D\x8F\x90\x9D"}, // undefined bytes
      {"\xC2\x80\xC2\x9F", "??"},                                           // other controls
      {"\xCE\xA9\xE4\xB8\xAD", "??"},                                       // not in the code page
      {"a\xF0\x9F\x8E\xB5z", "a??z"}, // one character, two UTF-16 units, each a "?"
      {"bad \xC3", ""},               // not UTF-8: nothing
      {"\xC0\xAF", ""},               // overlong form
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
}

TEST(AnsiCodePage, Windows1252ToUtf8) {
  const struct {
    std::string ansi;
    std::string utf8;
  } cases[] = {
      {"Init", "Init"},
      {"Caf\xE9", "Caf\xC3\xA9"},
      {"\x80\x9F", "\xE2\x82\xAC\xC5\xB8"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}, // undefined bytes
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << c.ansi;
}

// Every byte a name read from a file can hold comes back as the same byte.
TEST(AnsiCodePage, EveryByteRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    const std::string ansi(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(ansi)), ansi) << "byte " << b;
  }
}

} // namespace
