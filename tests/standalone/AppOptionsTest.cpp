// The standalone's command line, and the checks on what a session manager sends.

#include "framework/standalone/AppOptions.h"
#include "framework/standalone/JackAudio.h"
#include "framework/standalone/NsmClient.h"
#include "framework/standalone/RateNote.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AppOptions, ParsesEveryOption) {
  // Values may follow as the next argument or after "=", and a value with a space stays one
  // argument.
  const AppOptions o = ParseAppOptions({"--connect-in", "mpv:out_0,mpv:out_1",
                                        "--connect-out=system:playback_1,system:playback_2",
                                        "--no-gui", "--state", "a b.state", "--client-name=Mon"});
  EXPECT_EQ(o.connectIn, (std::vector<std::string>{"mpv:out_0", "mpv:out_1"}));
  EXPECT_EQ(o.connectOut, (std::vector<std::string>{"system:playback_1", "system:playback_2"}));
  EXPECT_FALSE(o.gui);
  EXPECT_EQ(o.stateFile, "a b.state");
  EXPECT_EQ(o.clientName, "Mon");
  EXPECT_FALSE(o.help);
  // One port feeds both channels, or takes both.
  const AppOptions mono = ParseAppOptions({"--connect-in", "mic:capture_1", "--connect-out=sp:in"});
  // A single port is doubled, so both channels use it.
  EXPECT_EQ(mono.connectIn, (std::vector<std::string>{"mic:capture_1", "mic:capture_1"}));
  EXPECT_EQ(mono.connectOut, (std::vector<std::string>{"sp:in", "sp:in"}));

  // With no arguments the GUI is on and nothing is connected or loaded.
  const AppOptions defaults = ParseAppOptions({});
  EXPECT_TRUE(defaults.gui);
  EXPECT_TRUE(defaults.connectIn.empty());
  EXPECT_TRUE(defaults.stateFile.empty());
  EXPECT_TRUE(ParseAppOptions({"--help"}).help);
}

TEST(AppOptions, RefusesWhatItCannotUse) {
  // Refused in turn: an unknown option, a state option without a value or with an empty one, an
  // empty client name, an empty port in a list, a list of only a comma, three ports, a value given
  // to a flag, and a bare word.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--bogus"},
                                             {"--state"},
                                             {"--state="},
                                             {"--client-name", ""},
                                             {"--connect-in", "a,,b"},
                                             {"--connect-out", ","},
                                             {"--connect-out", "a,b,c"},
                                             {"--no-gui=yes"},
                                             {"extra"}}) {
    // front() names each case in the trace; every list here has at least one element.
    SCOPED_TRACE(args.front());
    EXPECT_THROW(ParseAppOptions(args), AppUsageError);
  }
  // The help and the messages give the ports in one form.
  const std::string help = AppUsageText("vantonogpu");
  // The help must give both port options in the same PORT[,PORT] form the error messages use.
  EXPECT_NE(help.find("--connect-in PORT[,PORT]"), std::string::npos) << help;
  EXPECT_NE(help.find("--connect-out PORT[,PORT]"), std::string::npos) << help;
  // Too many ports and a trailing empty port must both get the same message prefix.
  for (const char* ports : {"a,b,c", "a,"}) {
    SCOPED_TRACE(ports);
    try {
      ParseAppOptions({"--connect-in", ports});
      ADD_FAILURE() << "taken";
    } catch (const AppUsageError& e) {
      // rfind starting at 0 can only match at position 0, so this checks that the message begins
      // with the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("--connect-in takes PORT[,PORT]: ", 0), 0u) << e.what();
    }
  }
}

// An unusual server rate gets a line; the plug-in's range gets none.
TEST(RateNote, OnlyOutsideThePlugInsRange) {
  // 8000 and 384000 are the range's ends and still get no note, so both bounds are inclusive.
  for (const double rate : {8000.0, 11025.0, 48000.0, 384000.0})
    EXPECT_EQ(RateNote(rate), "") << rate;
  // Just outside either end, the note gives the rate as a whole number followed by " Hz", all on
  // one line.
  for (const double rate : {1000.0, 7999.0, 384001.0, 768000.0}) {
    SCOPED_TRACE(rate);
    const std::string note = RateNote(rate);
    // The cast drops any fraction; every rate in this list is whole, so nothing is lost.
    EXPECT_NE(note.find(" " + std::to_string(static_cast<int>(rate)) + " Hz"), std::string::npos)
        << note;
    EXPECT_EQ(note.find('\n'), std::string::npos) << note;
  }
}

// JACK's status bits in words, as a refused client reports them.
TEST(JackStatus, IsToldInWords) {
  // Two failures are joined with "and"; three take commas and a final ", and".
  EXPECT_EQ(JackAudio::StatusText(JackFailure | JackServerError),
            "the request failed and talking to the server failed");
  EXPECT_EQ(JackAudio::StatusText(JackFailure | JackInvalidOption | JackVersionError),
            "the request failed, an option is not supported, and the server speaks another "
            "protocol version");
  // A bit with no words falls back to the whole status in decimal: 0x10000 is 65536.
  EXPECT_EQ(JackAudio::StatusText(0x10000), "status 65536");
}

TEST(NsmTexts, FoldersAndClientNamesAreCheckedForms) {
  struct FolderCase {
    const char* given;
    bool taken;
    const char* folder;
  };
  // Only absolute paths are taken; doubled and trailing slashes are dropped, while ".", "..", the
  // root and an empty string are refused.
  for (const FolderCase& c : std::vector<FolderCase>{
           {"/home/u/Sessions/mix/VANTOnogpu.nABCD", true, "/home/u/Sessions/mix/VANTOnogpu.nABCD"},
           {"/s//x/", true, "/s/x"},
           {"relative/x", false, ""},
           {"", false, ""},
           {"/s/../etc", false, ""},
           {"/s/./x", false, ""},
           {"/", false, ""}}) {
    SCOPED_TRACE(c.given);
    std::string folder;
    EXPECT_EQ(NsmClient::CheckedFolder(c.given, folder), c.taken);
    // The folder is compared only when taken; after a refusal its content is not checked.
    if (c.taken) {
      EXPECT_EQ(folder, c.folder);
    }
  }
  EXPECT_EQ(NsmClient::ClientNameFromId("VANTOnogpu.nXYZ", 63), "VANTOnogpu.nXYZ");
  // Colon, slash, space, semicolon, dollar and parentheses are dropped, leaving "abcdx"; the dot
  // in the first case is kept.
  EXPECT_EQ(NsmClient::ClientNameFromId("a:b/c d;$(x)", 63), "abcdx");
  // A 100-character id is cut to the given limit of 63.
  EXPECT_EQ(NsmClient::ClientNameFromId(std::string(100, 'n'), 63), std::string(63, 'n'));
  // The newline and the escape byte are dropped; the printable "[31m" that followed the escape
  // stays.
  EXPECT_EQ(NsmClient::PrintableText("Mix\n\x1b[31mA"), "Mix[31mA");
}

// Only the session manager's address and port count as the server; on the
// loopback interface any of its addresses does, as a server named 127.0.1.1
// sends from 127.0.0.1.
TEST(NsmSender, IsTheServersAddressAndPort) {
  // Text with a colon is read as IPv6, otherwise as IPv4; the storage starts zeroed, so bytes the
  // family does not use are equal in both addresses.
  const auto address = [](const char* ip, int port) {
    sockaddr_storage storage{};
    if (std::string(ip).find(':') != std::string::npos) {
      auto& v6 = reinterpret_cast<sockaddr_in6&>(storage);
      v6.sin6_family = AF_INET6;
      v6.sin6_port = htons(static_cast<uint16_t>(port));
      inet_pton(AF_INET6, ip, &v6.sin6_addr);
    } else {
      auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
      v4.sin_family = AF_INET;
      v4.sin_port = htons(static_cast<uint16_t>(port));
      inet_pton(AF_INET, ip, &v4.sin_addr);
    }
    return storage;
  };
  struct Case {
    const char* from;
    int fromPort;
    const char* server;
    bool same;
  };
  for (const Case& c : std::vector<Case>{{"127.0.0.1", 17000, "127.0.1.1", true},
                                         {"127.0.0.1", 17001, "127.0.0.1", false},
                                         {"192.0.2.2", 17000, "192.0.2.2", true},
                                         {"192.0.2.9", 17000, "192.0.2.2", false},
                                         {"127.0.0.1", 17000, "192.0.2.2", false},
                                         {"192.0.2.2", 17000, "127.0.0.1", false},
                                         {"::1", 17000, "::1", true},
                                         {"::1", 17000, "127.0.0.1", false},
                                         {"fd00::2", 17000, "::1", false}}) {
    SCOPED_TRACE(std::string(c.from) + " " + c.server);
    EXPECT_EQ(NsmClient::SameSender(address(c.from, c.fromPort), address(c.server, 17000)), c.same);
  }
}

} // namespace
