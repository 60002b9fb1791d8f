#include "framework/vst2/HostText.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(CopyTextForHost, CutsToTheBufferOnCharacterBoundaries) {
  struct Case {
    const char* text;
    size_t size;
    const char* expected;
  };
  const Case cases[] = {
      {"abc", 8, "abc"},
      {"abcdefg", 8, "abcdefg"},
      {"abcdefgh", 8, "abcdefg"},
      {"abcdef\xC3\xA9", 8, "abcdef"},        // a two-byte character that would end at byte 8
      {"abcde\xC3\xA9x", 8, "abcde\xC3\xA9"}, // the same character fits whole
      {"ab\xE2\x82\xAC", 5, "ab"},            // a three-byte character cut after one byte
      {"\xF0\x9F\x8E\xB5", 4, ""},            // a four-byte character with room for three
      {"anything", 1, ""},
  };
  for (const Case& c : cases) {
    std::array<char, 16> buffer;
    buffer.fill('#');
    ASSERT_TRUE(CopyTextForHost(buffer.data(), c.size, c.text));
    EXPECT_STREQ(buffer.data(), c.expected) << c.text << " in " << c.size;
    for (size_t i = c.size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#');
  }
}

TEST(CopyTextForHost, RefusesMissingBuffers) {
  char buffer[4] = "xyz";
  EXPECT_FALSE(CopyTextForHost(nullptr, 8, "abc"));
  EXPECT_FALSE(CopyTextForHost(buffer, 0, "abc"));
  EXPECT_STREQ(buffer, "xyz");
}

} // namespace
