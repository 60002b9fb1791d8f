// The editor hands addresses to its opener, which tests replace to see what
// would open.

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UrlOpener, TheEditorHandsAddressesToItsOpener) {
  graphics_test::GraphicsTest t;
  std::vector<std::string> opened;
  t.ui.SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(t.ui.OpenURL("https://example.com/products/VANTO#Changelog"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/products/VANTO#Changelog"}));
}

} // namespace
