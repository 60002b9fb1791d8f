// The standalone program against a real JACK server (jackd, dummy driver):
// its ports, its sound against the VST 3 deliverable's, the server's rate,
// the server going away, a missing server, and the state across runs.

#include "entries/BuiltDeliverables.h"
#include "standalone/StandaloneFiles.h"
#include "standalone/StandaloneProcesses.h"
#include "support/PluginStateValues.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"
#include "tools/host/OpenPlugin.h"
#include "tools/host/Render.h"
#include "tools/host/TestSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The output of jack_lsp for one client's ports, with their directions.
std::string ListedPorts(const JackServer& server, const std::string& client) {
  const std::string command =
      "JACK_DEFAULT_SERVER='" + server.Name() + "' jack_lsp -p '" + client + ":' 2>/dev/null";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// A server rate, and a buffer size the server changes to while the program
// runs (0: none).
struct ServerCase {
  int rate;
  int newBufferSize;
};

class StandaloneJackRates : public StandaloneJack,
                            public ::testing::WithParamInterface<ServerCase> {};

// A soloed band through the program: the ports jack_lsp shows, the output
// sample for sample as the VST 3 deliverable renders the same state at the
// server's rate (after a change of the server's buffer size too), and, when
// the server stops, a clean end with the state saved.
TEST_P(StandaloneJackRates, PlaysLikeTheVst3DeliverableAndEndsWithTheServer) {
  const int rate = GetParam().rate;
  const std::string client = "vanto-rate-" + std::to_string(rate);
  const ByteBlock chunk = ChunkWith({{kParamSoloFirst + 1, 1.0}}); // "LMF Solo"
  WriteStateFile(StatePath(), chunk);

  JackServer server(temp.str(), rate);
  ASSERT_TRUE(server.Ready()) << "jackd did not start";

  const AudioBuffer signal = TestSignal::Generate(rate, 1.0);
  std::unique_ptr<PluginHost> vst3 = OpenPlugin(OutDir() + kVst3.relativePath);
  std::vector<uint8_t> vst3State(chunk.GetData(), chunk.GetData() + chunk.Size());
  vst3State.insert(vst3State.end(), 4, 0); // the bypass word: off
  vst3->RestoreState(vst3State);
  // The program runs the state's settings on silence for half a second before
  // the signal, so their ramps from the defaults are over; the deliverable
  // gets a second of silence first for the same reason, cut off after.
  const size_t lead = static_cast<size_t>(rate);
  AudioBuffer input(rate, 2, lead + signal.NFrames());
  for (int c = 0; c < 2; ++c)
    std::copy(signal.channels[c].begin(), signal.channels[c].end(),
              input.channels[c].begin() + static_cast<long>(lead));
  AudioBuffer reference = Render(*vst3, input, nullptr, 2, 256);
  for (auto& channel : reference.channels)
    channel.erase(channel.begin(), channel.begin() + static_cast<long>(lead));

  // On a busy machine without real-time scheduling the dummy driver may wake
  // late and skip frames: the program then hears the signal with a gap. Such
  // a take is played again with a fresh program, at most three times.
  std::unique_ptr<ChildProcess> app;
  std::unique_ptr<JackProbe> probe;
  for (int take = 0; take < 3; ++take) {
    if (app) {
      probe.reset();
      app->Signal(SIGTERM);
      ASSERT_EQ(app->WaitForExit(10000), 0);
    }
    app = Start(server, {"--no-gui", "--state", StatePath(), "--client-name", client});
    ASSERT_TRUE(PortsUp(server, client)) << app->Output();
    if (take == 0) {
      std::string expected;
      for (const std::string& name : JackAudio::PortNames()) {
        const bool input = name.rfind("in_", 0) == 0 || name.rfind("sc_", 0) == 0;
        expected +=
            client + ":" + name + "\n\tproperties: " + (input ? "input," : "output,") + "\n";
      }
      EXPECT_EQ(ListedPorts(server, client), expected);
    }
    probe = std::make_unique<JackProbe>(server, client, signal.channels[0], signal.channels[1]);
    ASSERT_TRUE(probe->Ok());
    if (GetParam().newBufferSize > 0) {
      ASSERT_TRUE(
          probe->SetServerBufferSize(static_cast<jack_nframes_t>(GetParam().newBufferSize)));
    }
    ASSERT_TRUE(probe->PlayAndRecord(static_cast<jack_nframes_t>(rate / 2), 20000));
    if (probe->Gaps() == 0) break;
  }
  ASSERT_EQ(probe->Gaps(), 0) << "every take had a gap";
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    const std::vector<float>& got = probe->Output(c);
    const std::vector<float>& want = reference.channels[static_cast<size_t>(c)];
    ASSERT_EQ(got.size(), want.size());
    size_t differing = 0;
    size_t firstDifference = 0;
    double energy = 0.0;
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] != want[i] && differing++ == 0) firstDifference = i;
      energy += static_cast<double>(got[i]) * got[i];
    }
    EXPECT_EQ(differing, 0u) << "first at sample " << firstDifference;
    EXPECT_GT(energy, 1.0); // the band's tone came through
  }
  // The other pairs stay silent in stereo monitoring.
  for (int c = 2; c < JackAudio::kOutputs; ++c)
    for (float sample : probe->Output(c)) ASSERT_EQ(sample, 0.0f) << c;

  probe.reset();

  std::filesystem::remove(StatePath());
  // jackd 1.9.21 does not always end cleanly itself while a client closes as
  // it stops (SIGPIPE, or a wait for the client): only the program's end counts.
  server.Stop();
  EXPECT_EQ(app->WaitForExit(10000), 1);
  const std::string output = app->Output();
  EXPECT_EQ(output.find("kHz"), std::string::npos) << output; // no note on the rate
  EXPECT_NE(output.find("the JACK server went away"), std::string::npos) << output;
  EXPECT_NE(output.find("xruns: "), std::string::npos) << output;
  const std::vector<double> saved = ValuesInStateFile(StatePath());
  ASSERT_EQ(saved.size(), static_cast<size_t>(kNumParams)) << output;
  EXPECT_EQ(saved[kParamSoloFirst + 1], 1.0);
}

INSTANTIATE_TEST_SUITE_P(Servers, StandaloneJackRates,
                         ::testing::Values(ServerCase{48000, 0}, ServerCase{44100, 1024}),
                         [](const auto& info) {
                           return std::to_string(info.param.rate) + "Hz" +
                                  (info.param.newBufferSize > 0
                                       ? "Buffer" + std::to_string(info.param.newBufferSize)
                                       : "");
                         });

// A server rate the plug-in is not made for: one line says so, and the
// program runs at it all the same, its output finite.
TEST_F(StandaloneJack, UnusualRateIsNotedAndRuns) {
  const int rate = 1000;
  JackServer server(temp.str(), rate, 64);
  ASSERT_TRUE(server.Ready());
  auto app = Start(server, {"--no-gui", "--state", StatePath(), "--client-name", "vanto-slow"});
  ASSERT_TRUE(PortsUp(server, "vanto-slow")) << app->Output();
  std::vector<float> left(rate / 2), right(rate / 2);
  for (size_t i = 0; i < left.size(); ++i) {
    left[i] = static_cast<float>(0.5 * std::sin(0.3 * static_cast<double>(i)));
    right[i] = static_cast<float>(0.5 * std::sin(1.9 * static_cast<double>(i)));
  }
  JackProbe probe(server, "vanto-slow", left, right);
  ASSERT_TRUE(probe.Ok());
  ASSERT_TRUE(probe.PlayAndRecord(rate / 4, 20000));
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    double energy = 0.0;
    for (float sample : probe.Output(c)) {
      ASSERT_TRUE(std::isfinite(sample));
      energy += static_cast<double>(sample) * sample;
    }
    EXPECT_GT(energy, 1.0);
  }
  app->Signal(SIGTERM);
  EXPECT_EQ(app->WaitForExit(10000), 0);
  const std::string output = app->Output();
  const size_t note = output.find("at 1000 Hz, outside the 8 to 384 kHz");
  ASSERT_NE(note, std::string::npos) << output;
  EXPECT_EQ(output.find("kHz", note + 40), std::string::npos) << "said more than once: " << output;
}

// Ports named on the command line: one port feeds both inputs and takes both
// outputs of the main pair.
TEST_F(StandaloneJack, OnePortConnectsBothChannels) {
  JackServer server(temp.str(), 48000);
  ASSERT_TRUE(server.Ready());
  auto app =
      Start(server, {"--no-gui", "--state", StatePath(), "--client-name", "vanto-mono",
                     "--connect-in", "system:capture_1", "--connect-out", "system:playback_1"});
  ASSERT_TRUE(PortsUp(server, "vanto-mono")) << app->Output();
  // The test's client closes before the program ends: the server would wait
  // for it while the program leaves.
  {
    jack_client_t* watch = server.OpenClient("watch");
    ASSERT_NE(watch, nullptr);
    const auto connections = [&](const char* port) {
      std::vector<std::string> names;
      if (const char** list =
              jack_port_get_all_connections(watch, jack_port_by_name(watch, port))) {
        for (const char** name = list; *name != nullptr; ++name) names.push_back(*name);
        jack_free(list);
      }
      std::sort(names.begin(), names.end());
      return names;
    };
    EXPECT_TRUE(WaitUntil([&] { return connections("system:playback_1").size() == 2; }, 5000));
    EXPECT_EQ(connections("system:capture_1"),
              (std::vector<std::string>{"vanto-mono:in_L", "vanto-mono:in_R"}));
    EXPECT_EQ(connections("system:playback_1"),
              (std::vector<std::string>{"vanto-mono:out_1-2_L", "vanto-mono:out_1-2_R"}));
    jack_client_close(watch);
  }
  app->Signal(SIGTERM);
  EXPECT_EQ(app->WaitForExit(10000), 0) << app->Output();
}

// A client name JACK does not take is told in words, not as a status number.
TEST_F(StandaloneJack, RefusedClientNameIsToldInWords) {
  JackServer server(temp.str(), 48000);
  ASSERT_TRUE(server.Ready());
  const std::string name(jack_client_name_size(), 'n');
  auto app = Start(server, {"--no-gui", "--state", StatePath(), "--client-name", name});
  EXPECT_EQ(app->WaitForExit(10000), 1);
  const std::string output = app->Output();
  EXPECT_NE(output.find("\"" + name + "\" is longer than"), std::string::npos) << output;
  EXPECT_EQ(output.find("status"), std::string::npos) << output;
}

TEST_F(StandaloneJack, WithoutServerSaysSoAndExitsWithOne) {
  ChildProcess app({StandaloneProgram(), "--no-gui", "--state", StatePath()},
                   {{"JACK_DEFAULT_SERVER", "vanto-no-server-" + std::to_string(getpid())},
                    {"XDG_DATA_HOME", temp.str()}},
                   temp.str() + "/app.log");
  EXPECT_EQ(app.WaitForExit(10000), 1);
  EXPECT_NE(app.Output().find("cannot connect to a JACK server"), std::string::npos)
      << app.Output();
  EXPECT_FALSE(std::filesystem::exists(StatePath()));
}

// Without a server through the system's JACK library, the program tries once
// more through PipeWire's, with pw-jack: here a stand-in that notes its
// command line and points the JACK library at the test's server, or at none.
TEST_F(StandaloneJack, NoServerIsTriedOnceMoreThroughPwJack) {
  JackServer server(temp.str(), 48000);
  ASSERT_TRUE(server.Ready());
  for (const bool serves : {true, false}) {
    SCOPED_TRACE(serves ? "PipeWire serves" : "nothing serves");
    const std::string bin = temp.str() + (serves ? "/bin-serves" : "/bin-none");
    const std::string calls = bin + "/calls";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/pw-jack")
        << "#!/bin/sh\necho \"$@\" >> '" << calls << "'\nexport JACK_DEFAULT_SERVER='"
        << (serves ? server.Name() : "vanto-none") << "'\nexec \"$@\"\n";
    std::filesystem::permissions(bin + "/pw-jack", std::filesystem::perms::owner_all);
    const std::vector<std::string> args = {"--no-gui", "--state", StatePath(), "--client-name",
                                           "vanto-pw"};
    std::vector<std::string> command = args;
    command.insert(command.begin(), StandaloneProgram());
    ChildProcess app(command,
                     {{"JACK_DEFAULT_SERVER", "vanto-none-" + std::to_string(getpid())},
                      {"XDG_DATA_HOME", temp.str()},
                      {"PATH", bin + ":/usr/bin:/bin"}},
                     temp.str() + "/pw.log");
    if (serves) {
      ASSERT_TRUE(PortsUp(server, "vanto-pw")) << app.Output();
      app.Signal(SIGTERM);
      EXPECT_EQ(app.WaitForExit(10000), 0) << app.Output();
      EXPECT_EQ(ValuesInStateFile(StatePath()), DefaultValues());
    } else {
      EXPECT_EQ(app.WaitForExit(10000), 1) << app.Output();
      EXPECT_NE(app.Output().find("cannot connect to a JACK server"), std::string::npos)
          << app.Output();
    }
    EXPECT_NE(app.Output().find("trying PipeWire's (pw-jack)"), std::string::npos) << app.Output();
    std::string expected = std::filesystem::canonical(StandaloneProgram()).string();
    for (const std::string& arg : args) expected += " " + arg;
    EXPECT_EQ(FileBytes(calls), expected + "\n"); // once, with the program and its arguments
  }
}

// Every setting survives two runs, each ended by a signal, and the file is
// the same bytes after each.
TEST_F(StandaloneJack, StateSurvivesTwoRuns) {
  std::vector<std::pair<int, double>> values;
  for (int i = 0; i < kNumParams; ++i) values.push_back({i, kNonDefaultValues[i]});
  WriteStateFile(StatePath(), ChunkWith(values));
  const std::string original = FileBytes(StatePath());

  JackServer server(temp.str(), 48000);
  ASSERT_TRUE(server.Ready());
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    auto app = Start(server, {"--no-gui", "--state", StatePath(), "--client-name", "vanto-state"});
    ASSERT_TRUE(PortsUp(server, "vanto-state")) << app->Output();
    app->Signal(signal);
    EXPECT_EQ(app->WaitForExit(10000), 0) << app->Output();
    EXPECT_EQ(FileBytes(StatePath()), original);
  }
  const std::vector<double> saved = ValuesInStateFile(StatePath());
  ASSERT_EQ(saved.size(), static_cast<size_t>(kNumParams));
  for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(saved[i], kNonDefaultValues[i]) << i;
}

// A damaged file is reported and moved aside unchanged; the program runs with
// the defaults and saves them over the old name.
TEST_F(StandaloneJack, DamagedStateIsSetAsideAndDefaultsRun) {
  const ByteBlock good = AppStateFile::Encode(ChunkWith({{kParamDimOn, 1.0}}));
  const std::string goodBytes(reinterpret_cast<const char*>(good.GetData()), good.Size());
  std::string flipped = goodBytes;
  flipped[flipped.size() / 2] ^= 0x20;
  struct Damage {
    const char* what;
    std::string bytes;
  };
  const std::vector<Damage> damages = {
      {"cut short", goodBytes.substr(0, goodBytes.size() - 10)},
      {"one byte changed", flipped},
      {"not a state file", "hello"},
  };

  JackServer server(temp.str(), 48000);
  ASSERT_TRUE(server.Ready());
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
      if (entry.path().filename().string().rfind("monitor.state", 0) == 0)
        std::filesystem::remove(entry.path());
    std::ofstream(StatePath(), std::ios::binary) << damage.bytes;

    auto app = Start(server, {"--no-gui", "--state", StatePath(), "--client-name", "vanto-dmg"});
    ASSERT_TRUE(PortsUp(server, "vanto-dmg")) << app->Output();
    app->Signal(SIGTERM);
    EXPECT_EQ(app->WaitForExit(10000), 0);
    const std::string output = app->Output();
    EXPECT_NE(output.find("is damaged"), std::string::npos) << output;

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
      if (entry.path().filename().string().rfind("monitor.state.damaged-", 0) == 0)
        aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u) << output;
    EXPECT_NE(output.find(aside[0].string()), std::string::npos) << output;
    EXPECT_EQ(FileBytes(aside[0].string()), damage.bytes);
    EXPECT_EQ(ValuesInStateFile(StatePath()), DefaultValues());
  }
}

} // namespace
