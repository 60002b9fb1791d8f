// Opening addresses: which are handed over, the route check, the file
// addresses, the opener started without a shell, and the editor's hook that
// lets tests see what would open.

#include "framework/graphics/UrlOpener.h"
#include "GraphicsTestSupport.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

TEST(UrlOpener, OnlyWebAndAbsoluteFileAddresses) {
  const struct {
    const char* url;
    bool openable;
    bool web;
  } cases[] = {{"https://example.com/productversioncheck?product=VANTO&version=2.7.7", true, true},
               {"HTTP://example.com", true, true},
               {"http://", false, false},
               {"file:///home/u/.local/share/VANTOnogpu", true, false},
               {"file://relative/path", false, false},
               {"ftp://example.com", false, false},
               {"javascript:alert(1)", false, false},
               {"-h", false, false},
               {"https://example.com/a\nb", false, true},
               {"", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
    EXPECT_EQ(IsWebUrl(c.url), c.web) << c.url;
  }
  EXPECT_EQ(FileUrl("/home/u/VANTOnogpu manual.pdf"), "file:///home/u/VANTOnogpu manual.pdf");
  EXPECT_EQ(FileUrl("relative"), "");
}

class RouteTables : public ::testing::Test {
protected:
  std::string Write(const char* name, const std::string& text) {
    const std::string path = folder.str() + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  ScopedTempFolder folder;
};

TEST_F(RouteTables, ADefaultRouteOffTheLoopbackCounts) {
  const std::string header =
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  const std::string v4Default =
      header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
  const std::string v4Lan =
      header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
  const std::string v4Down =
      header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
  const std::string zeros(32, '0');
  const std::string v6Default =
      zeros + " 00 " + zeros +
      " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 eth0\n";
  const std::string v6Reject =
      zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200 lo\n";
  const std::string missing = folder.str() + "/none";
  EXPECT_TRUE(HasDefaultRoute(Write("a", v4Default), missing));
  EXPECT_FALSE(HasDefaultRoute(Write("b", v4Lan), missing));
  EXPECT_FALSE(HasDefaultRoute(Write("c", v4Down), missing));
  EXPECT_TRUE(HasDefaultRoute(Write("d", v4Lan), Write("e", v6Default)));
  EXPECT_FALSE(HasDefaultRoute(Write("f", v4Lan), Write("g", v6Reject)));
  EXPECT_FALSE(HasDefaultRoute(missing, missing));
  EXPECT_FALSE(HasDefaultRoute(Write("h", "garbage\nmore garbage here\n"), missing));
}

// A stand-in xdg-open on PATH that writes each argument on a line of its own.
TEST(UrlOpener, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  ScopedTempFolder folder;
  const std::string out = folder.str() + "/args";
  const std::string script = folder.str() + "/xdg-open";
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out
                        << ".tmp'\nmv '" << out << ".tmp' '" << out << "'\n";
  chmod(script.c_str(), 0755);
  const char* path = std::getenv("PATH");
  ScopedEnvVar pathVar("PATH", folder.str() + ":" + (path != nullptr ? path : ""));

  const std::string url = "file://" + folder.str() + "/VANTOnogpu manual.pdf;$(touch x)`id`";
  ASSERT_TRUE(OpenUrlWithSystem(url));
  std::string text;
  for (int i = 0; i < 500 && text.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  EXPECT_EQ(text, url + "\n");
  // The starter ends at once and is reaped without waiting.
  for (int i = 0; i < 500 && ReapLaunchedProcesses() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReapLaunchedProcesses(), 0);

  EXPECT_FALSE(OpenUrlWithSystem("ftp://example.com"));
  EXPECT_FALSE(LaunchDetached({}));
}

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
