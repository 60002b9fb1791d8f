#include "state/GuardedXmlParse.h"

#include "support/GuardPageText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An attribute value cut after an odd number of two-byte UTF-8 lead bytes.
const std::string kCutText = "<?xml version=\"1.0\" ?><a n=\"\xDB\xDB\xDB";

TEST(GuardedXmlParse, GuardBytesStopTheParserAtACutSequence) {
  GuardPageText guarded(kCutText, kXmlGuardBytes);
  ASSERT_NE(guarded.Text(), nullptr);
  TiXmlDocument doc;
  doc.Parse(guarded.Text(), nullptr, TIXML_DEFAULT_ENCODING);
  EXPECT_TRUE(doc.Error());

  TiXmlDocument again;
  EXPECT_FALSE(ParseGuardedXmlText(again, kCutText, TIXML_DEFAULT_ENCODING));
}

TEST(GuardedXmlParseDeathTest, ParserReadsPastASingleTerminator) {
  // Why the guard exists: with the terminator alone the parser steps past it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        GuardPageText bare(kCutText, 1);
        TiXmlDocument doc;
        doc.Parse(bare.Text(), nullptr, TIXML_DEFAULT_ENCODING);
      },
      "");
}

} // namespace
