// Windows' URL opener: the internet-connection query first, then the address
// in UTF-16 to the shell's "open" verb, success when the shell answers above 32.

#include "framework/graphics/UrlOpener.h"
#include "framework/win32/ShellOpen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the two shell calls: counts connection queries, records each address handed to
// open, and answers every open with the value in answer.
struct FakeShell {
  bool connected = true;
  intptr_t answer = 42;
  int queries = 0;
  std::vector<std::wstring> opened;

  // The lambdas capture this, so the FakeShell must outlive the ShellCalls it returns.
  ShellCalls Calls() {
    return {[this] {
              ++queries;
              return connected;
            },
            [this](const wchar_t* address) {
              opened.push_back(address);
              return answer;
            }};
  }
};

TEST(WindowsUrlOpener, AsksForAConnectionBeforeEveryAddress) {
  for (const char* url : {"https://example.com/productversioncheck?product=VANTO&version=2.7.7",
                          "file:///C:\\Users\\J\xC3\xB6rg\\AppData\\Local\\VANTOnogpu"}) {
    FakeShell shell;
    // Offline, the query is still made once, and the address never reaches the open call.
    shell.connected = false;
    EXPECT_FALSE(OpenUrlWith(url, shell.Calls())) << url;
    EXPECT_EQ(shell.queries, 1) << url;
    EXPECT_TRUE(shell.opened.empty()) << url;
  }
}

TEST(WindowsUrlOpener, HandsTheAddressInUtf16AndReadsTheShellsAnswer) {
  const struct {
    intptr_t answer;
    bool opened;
  } cases[] = {{33, true}, {42, true}, {32, false}, {2, false}, {0, false}};
  // Every case reaches the open call exactly once, so the result follows the shell's answer alone:
  // 33 succeeds and 32 fails.
  for (const auto& c : cases) {
    FakeShell shell;
    shell.answer = c.answer;
    EXPECT_EQ(OpenUrlWith("file:///C:\\Users\\J\xC3\xB6rg \xE4\xB8\xAD\\VANTOnogpu manual.pdf",
                          shell.Calls()),
              c.opened)
        << c.answer;
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], L"file:///C:\\Users\\J\u00F6rg \u4E2D\\VANTOnogpu manual.pdf");
  }
}

TEST(WindowsUrlOpener, RefusesWhatCannotBeConverted) {
  FakeShell shell;
  // A stray 0xFF byte and a 4116-character address (20 of prefix plus 4096) are refused. A bare
  // 4096-character one is opened, so only that call reaches the shell.
  EXPECT_FALSE(OpenUrlWith("https://example.com/\xFF", shell.Calls()));
  EXPECT_FALSE(OpenUrlWith("https://example.com/" + std::string(4096, 'a'), shell.Calls()));
  EXPECT_TRUE(OpenUrlWith(std::string(4096, 'a'), shell.Calls()));
  EXPECT_EQ(shell.opened.size(), 1u);
}

TEST(WindowsUrlOpener, FileAddressesOfDrivesAndShares) {
  EXPECT_EQ(FileUrl("C:\\Users\\u\\AppData\\Local\\VANTOnogpu"),
            "file:///C:\\Users\\u\\AppData\\Local\\VANTOnogpu");
  EXPECT_EQ(FileUrl("\\\\server\\share\\VANTOnogpu"), "file:///\\\\server\\share\\VANTOnogpu");
  EXPECT_EQ(FileUrl("relative\\folder"), "");
  EXPECT_EQ(FileUrl(""), "");
}

} // namespace
