// What the program does with what it finds at its state path: a node that is
// no regular file is refused untouched, a symbolic link stays a link with its
// target kept up to date, and a file in use by another program is refused.

#include "standalone/StandaloneFiles.h"
#include "standalone/StandaloneProcesses.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A kind of node that is not a regular file, made at a path.
struct Node {
  const char* kind;
  std::function<void(const std::string&)> make;
};

TEST_F(StandaloneJack, PathThatIsNoRegularFileIsRefusedUntouched) {
  const std::vector<Node> nodes = {
      {"character device",
       [](const std::string& p) { ASSERT_EQ(mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0); }},
      {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"socket",
       [](const std::string& p) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         p.copy(address.sun_path, sizeof address.sun_path - 1);
         ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);
       }},
      {"directory", [](const std::string& p) { ASSERT_TRUE(fs::create_directory(p)); }},
      {"link to a character device",
       [](const std::string& p) {
         ASSERT_EQ(mknod((p + "-device").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
         fs::create_symlink(fs::path(p + "-device").filename(), p);
       }},
  };
  JackServer server(temp.str(), 48000);
  ASSERT_TRUE(server.Ready());
  for (const Node& node : nodes) {
    SCOPED_TRACE(node.kind);
    const fs::path folder = temp.path() / "nodes";
    fs::remove_all(folder);
    fs::create_directory(folder);
    const std::string path = (folder / "monitor.state").string();
    node.make(path);
    struct stat before {};
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    const std::set<std::string> names = Names(folder);

    auto app = Start(server, {"--no-gui", "--state", path, "--client-name", "vanto-node"});
    EXPECT_EQ(app->WaitForExit(5000), 2);
    const std::string output = app->Output();
    EXPECT_EQ(Lines(output), 1) << output;
    EXPECT_NE(output.find(path), std::string::npos) << output;
    EXPECT_NE(output.find("not a regular file"), std::string::npos) << output;

    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(Names(folder), names);
  }
}

// A link to a file and a dangling link: the target gets the settings, the
// link stays the same link, and nothing else is left in either folder.
TEST_F(StandaloneJack, SymbolicLinkStaysALinkAndItsTargetIsSaved) {
  JackServer server(temp.str(), 48000);
  ASSERT_TRUE(server.Ready());
  const fs::path files = temp.path() / "files";
  const fs::path links = temp.path() / "links";
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a file");
    fs::remove_all(files);
    fs::remove_all(links);
    fs::create_directories(files);
    fs::create_directories(links);
    const std::string target = (files / "monitor.state").string();
    if (!dangling) WriteStateFile(target, ChunkWith({{kParamDimOn, 1.0}}));
    const fs::path relativeTarget = fs::path("..") / "files" / "monitor.state";
    const std::string link = (links / "current.state").string();
    fs::create_symlink(relativeTarget, link);

    auto app = Start(server, {"--no-gui", "--state", link, "--client-name", "vanto-link"});
    ASSERT_TRUE(PortsUp(server, "vanto-link")) << app->Output();
    app->Signal(SIGTERM);
    EXPECT_EQ(app->WaitForExit(10000), 0) << app->Output();

    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), relativeTarget);
    EXPECT_EQ(Names(links), (std::set<std::string>{"current.state"}));
    EXPECT_EQ(Names(files), (std::set<std::string>{"monitor.state"}));
    const std::vector<double> saved = ValuesInStateFile(target);
    ASSERT_EQ(saved.size(), static_cast<size_t>(kNumParams)) << app->Output();
    EXPECT_EQ(saved[kParamDimOn], dangling ? 0.0 : 1.0);
  }
}

// While a program runs on a state file, a second one on the same file (by
// its name or through a link) is refused and writes nothing; once the first
// has ended, the file is free again.
TEST_F(StandaloneJack, StateFileInUseIsRefused) {
  JackServer server(temp.str(), 48000);
  ASSERT_TRUE(server.Ready());
  WriteStateFile(StatePath(), ChunkWith({{kParamDimOn, 1.0}}));
  const std::string original = FileBytes(StatePath());
  const std::string link = temp.str() + "/other-name.state";
  fs::create_symlink(StatePath(), link);

  auto first = Start(server, {"--no-gui", "--state", StatePath(), "--client-name", "vanto-first"});
  ASSERT_TRUE(PortsUp(server, "vanto-first")) << first->Output();
  for (const std::string& path : {StatePath(), link}) {
    SCOPED_TRACE(path);
    auto second =
        Start(server, {"--no-gui", "--state", path, "--client-name", "vanto-second"}, "second.log");
    EXPECT_EQ(second->WaitForExit(5000), 1);
    const std::string output = second->Output();
    EXPECT_EQ(Lines(output), 1) << output;
    EXPECT_NE(output.find(StatePath() + " is in use"), std::string::npos) << output;
    EXPECT_NE(output.find("--state"), std::string::npos) << output;
    EXPECT_EQ(FileBytes(StatePath()), original);
  }
  EXPECT_TRUE(first->Running());

  first->Signal(SIGTERM);
  EXPECT_EQ(first->WaitForExit(10000), 0) << first->Output();
  auto third = Start(server, {"--no-gui", "--state", link, "--client-name", "vanto-third"});
  ASSERT_TRUE(PortsUp(server, "vanto-third")) << third->Output();
  third->Signal(SIGTERM);
  EXPECT_EQ(third->WaitForExit(10000), 0) << third->Output();
  const std::vector<double> saved = ValuesInStateFile(StatePath());
  ASSERT_EQ(saved.size(), static_cast<size_t>(kNumParams));
  EXPECT_EQ(saved[kParamDimOn], 1.0);
  EXPECT_TRUE(fs::is_symlink(link));
}

} // namespace
