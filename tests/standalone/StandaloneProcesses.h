#pragma once

// What the tests of the standalone program run: a JACK server of their own
// (jackd with the dummy driver, under a name no other test uses), the program
// itself with its output kept, and a probe that plays into its inputs and
// records its outputs through JACK.

#include "framework/standalone/JackAudio.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

inline std::string StandaloneProgram() {
  const char* env = std::getenv("VANTO_OUT_DIR");
  return std::string(env && env[0] ? env : VANTO_OUT_DIR) + "/vantonogpu";
}

// A JACK server with the dummy driver under a name of this test alone. The
// name stays the same from run to run: JACK keeps few server entries and
// takes back only the entry of a name that is used again, should a server
// ever end without removing its own.
class JackServer {
public:
  JackServer(const std::string& folder, int rate, int period = 256) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    name = "vanto-" +
           std::to_string(
               std::hash<std::string>{}(std::string(test->test_suite_name()) + "." + test->name()) %
               1000000) +
           "-" + std::to_string(rate);
    jack_set_error_function([](const char*) {});
    jack_set_info_function([](const char*) {});
    process = std::make_unique<ChildProcess>(
        std::vector<std::string>{"jackd", "--no-realtime", "--sync", "--timeout", "5000", "--name",
                                 name, "-d", "dummy", "-r", std::to_string(rate), "-p",
                                 std::to_string(period)},
        std::vector<std::pair<std::string, std::string>>{},
        // A client that closes while the server stops must not end the
        // server with SIGPIPE before it has removed its entry.
        folder + "/jackd-" + std::to_string(rate) + ".log", true);
    ready = WaitUntil([this] { return Answers(); }, 10000);
  }
  ~JackServer() { Stop(); }

  const std::string& Name() const { return name; }
  bool Ready() const { return ready; }
  // Stops the server as an administrator would (SIGTERM); its exit code.
  int Stop() {
    if (!process) return -1;
    process->Signal(SIGTERM);
    const int code = process->WaitForExit(10000);
    process.reset();
    return code;
  }
  // Opens a client of this server, or null.
  jack_client_t* OpenClient(const std::string& clientName) const {
    jack_status_t status{};
    return jack_client_open(clientName.c_str(),
                            static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                            &status, name.c_str());
  }

private:
  bool Answers() const {
    jack_client_t* client = OpenClient("probe");
    if (client == nullptr) return false;
    jack_client_close(client);
    return true;
  }

  std::string name;
  std::unique_ptr<ChildProcess> process;
  bool ready = false;
};

// Plays a stereo signal into the program's main input and records its ten
// outputs, on two clients (player upstream, recorder downstream) so that the
// recording lines up with the signal sample for sample: both count the
// server's frame time, and the first frame played is frame 0 of the recording.
class JackProbe {
public:
  JackProbe(const JackServer& server, const std::string& app, std::vector<float> left,
            std::vector<float> right)
      : playLeft(std::move(left)), playRight(std::move(right)) {
    recorded.assign(JackAudio::kOutputs, std::vector<float>(playLeft.size(), 0.0f));
    player = server.OpenClient("player");
    recorder = server.OpenClient("recorder");
    if (player == nullptr || recorder == nullptr) return;
    for (int c = 0; c < 2; ++c)
      playPorts[c] = jack_port_register(player, c == 0 ? "L" : "R", JACK_DEFAULT_AUDIO_TYPE,
                                        JackPortIsOutput, 0);
    for (int c = 0; c < JackAudio::kOutputs; ++c)
      recordPorts[c] = jack_port_register(recorder, std::to_string(c).c_str(),
                                          JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(player, &JackProbe::Play, this);
    jack_set_process_callback(recorder, &JackProbe::Record, this);

    if (jack_activate(player) != 0 || jack_activate(recorder) != 0) return;
    const std::vector<std::string> names = JackAudio::PortNames();
    bool connected = true;
    for (int c = 0; c < 2; ++c)
      connected &= jack_connect(player, jack_port_name(playPorts[c]),
                                (app + ":" + names[static_cast<size_t>(c)]).c_str()) == 0;
    for (int c = 0; c < JackAudio::kOutputs; ++c)
      connected &= jack_connect(recorder, (app + ":" + names[static_cast<size_t>(4 + c)]).c_str(),
                                jack_port_name(recordPorts[c])) == 0;
    ok = connected;
    connectedAt = jack_frame_time(player);
  }
  ~JackProbe() {
    for (jack_client_t* client : {player, recorder})
      if (client != nullptr) jack_client_close(client);
  }

  bool Ok() const { return ok; }
  // Asks the server for another buffer size and waits until it runs with it.
  bool SetServerBufferSize(jack_nframes_t frames) {
    return jack_set_buffer_size(player, frames) == 0 &&
           WaitUntil([&] { return jack_get_buffer_size(player) == frames; }, 5000);
  }
  // Plays the signal once, after the server has run at least leadFrames since
  // the probe connected, and waits for its recording; false on a timeout.
  bool PlayAndRecord(jack_nframes_t leadFrames, int timeoutMs) {
    if (!WaitUntil([&] { return jack_frame_time(player) - connectedAt >= leadFrames; }, timeoutMs))
      return false;
    start.store(true);
    return WaitUntil([this] { return recordedFrames.load() >= playLeft.size(); }, timeoutMs);
  }
  // Cycles whose frame time did not follow on from the last one while the
  // signal played: the server's driver skipped frames after waking late, so
  // the program heard a signal with a gap.
  int Gaps() const { return gaps.load(); }
  const std::vector<float>& Output(int channel) const {
    return recorded[static_cast<size_t>(channel)];
  }

private:
  static int Play(jack_nframes_t frames, void* self) {
    auto* probe = static_cast<JackProbe*>(self);
    auto* left = static_cast<float*>(jack_port_get_buffer(probe->playPorts[0], frames));
    auto* right = static_cast<float*>(jack_port_get_buffer(probe->playPorts[1], frames));
    const jack_nframes_t now = jack_last_frame_time(probe->player);
    if (probe->start.load() && !probe->started.load()) {
      probe->firstFrame.store(now);
      probe->started.store(true);
    } else if (probe->started.load() && now != probe->nextFrame &&
               probe->recordedFrames.load() < probe->playLeft.size()) {
      probe->gaps.fetch_add(1);
    }
    probe->nextFrame = now + frames;
    for (jack_nframes_t i = 0; i < frames; ++i) {
      const size_t pos = static_cast<size_t>(now - probe->firstFrame.load() + i);
      const bool inside = probe->started.load() && pos < probe->playLeft.size();
      left[i] = inside ? probe->playLeft[pos] : 0.0f;
      right[i] = inside ? probe->playRight[pos] : 0.0f;
    }
    return 0;
  }
  static int Record(jack_nframes_t frames, void* self) {
    auto* probe = static_cast<JackProbe*>(self);
    if (!probe->started.load()) return 0;
    const jack_nframes_t now = jack_last_frame_time(probe->recorder);
    const size_t length = probe->playLeft.size();
    for (int c = 0; c < JackAudio::kOutputs; ++c) {
      const auto* in = static_cast<float*>(jack_port_get_buffer(probe->recordPorts[c], frames));
      for (jack_nframes_t i = 0; i < frames; ++i) {
        const size_t pos = static_cast<size_t>(now - probe->firstFrame.load() + i);
        if (pos < length) probe->recorded[static_cast<size_t>(c)][pos] = in[i];
      }
    }
    const size_t end = static_cast<size_t>(now - probe->firstFrame.load() + frames);
    probe->recordedFrames.store(std::min(end, length));
    return 0;
  }

  std::vector<float> playLeft, playRight;
  std::vector<std::vector<float>> recorded;
  jack_client_t* player = nullptr;
  jack_client_t* recorder = nullptr;
  jack_port_t* playPorts[2] = {};
  jack_port_t* recordPorts[JackAudio::kOutputs] = {};
  std::atomic<bool> start{false};
  std::atomic<bool> started{false};
  std::atomic<jack_nframes_t> firstFrame{0};
  std::atomic<size_t> recordedFrames{0};
  jack_nframes_t connectedAt = 0;
  std::atomic<int> gaps{0};
  jack_nframes_t nextFrame = 0; // the player's expected frame time of the next cycle
  bool ok = false;
};

// Tests that run the program against a JACK server, in a temporary folder
// that is also its data folder.
class StandaloneJack : public ::testing::Test {
protected:
  // The program with the server, data folder and options of this test.
  std::unique_ptr<ChildProcess> Start(const JackServer& server, std::vector<std::string> options,
                                      const std::string& logName = "app.log") {
    options.insert(options.begin(), StandaloneProgram());
    return std::make_unique<ChildProcess>(
        options,
        std::vector<std::pair<std::string, std::string>>{{"JACK_DEFAULT_SERVER", server.Name()},
                                                         {"XDG_DATA_HOME", temp.str()}},
        temp.str() + "/" + logName);
  }
  // Waits until the program's ports are up on the server.
  static bool PortsUp(const JackServer& server, const std::string& client) {
    jack_client_t* probe = server.OpenClient("watch");
    if (probe == nullptr) return false;
    const bool up = WaitUntil(
        [&] { return jack_port_by_name(probe, (client + ":out_9-10_R").c_str()) != nullptr; },
        10000);
    jack_client_close(probe);
    return up;
  }
  std::string StatePath() const { return temp.str() + "/monitor.state"; }

  ScopedTempFolder temp;
  ScopedEnvVar xdg{"XDG_DATA_HOME", temp.str()};
};
