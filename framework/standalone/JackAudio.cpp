/*
 * Runs the plug-in as a JACK client. Open checks the name, opens the client without starting a
 * server, installs the callbacks and registers the ports in the order PortNames gives. Activate
 * then starts processing, after which Connect can wire ports, and Close tears everything down. The
 * callbacks run on JACK's threads and share sampleRate and bufferSize with each other. The
 * shutdown callback sets serverGone and shutdownReason and writes a byte into eventPipe, whose
 * read end can wake a waiting loop.
 */
#include "framework/standalone/JackAudio.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "framework/ChannelNames.h"
#include "framework/standalone/IPlugAPP.h"

#include <jack/metadata.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

JackAudio::JackAudio(IPlugAPP& p) : plugin(p) {
  // Without a pipe both ends stay -1 and OnShutdown skips its write. Non-blocking mode keeps that
  // write from ever stalling the library's thread.
  if (::pipe2(eventPipe, O_CLOEXEC | O_NONBLOCK) != 0) eventPipe[0] = eventPipe[1] = -1;
}

JackAudio::~JackAudio() {
  Close();
  for (int fd : eventPipe)
    if (fd >= 0) ::close(fd);
}

std::vector<std::string> JackAudio::PortNames() {
  std::vector<std::string> names = {"in_L", "in_R", "sc_L", "sc_R"};
  // Pair 0 gives out_1-2_L and out_1-2_R, and pair 1 gives out_3-4_L and out_3-4_R. Open relies on
  // this order, with index c naming port c.
  for (int pair = 0; pair < kOutputs / 2; ++pair) {
    const std::string stem =
        "out_" + std::to_string(2 * pair + 1) + "-" + std::to_string(2 * pair + 2);
    names.push_back(stem + "_L");
    names.push_back(stem + "_R");
  }
  return names;
}

std::string JackAudio::StatusText(unsigned status) {
  static const std::pair<unsigned, const char*> kBits[] = {
      {JackFailure, "the request failed"},
      {JackInvalidOption, "an option is not supported"},
      {JackNameNotUnique, "the client name is in use"},
      {JackServerStarted, "a server was started"},
      {JackServerFailed, "no server could be reached"},
      {JackServerError, "talking to the server failed"},
      {JackNoSuchClient, "no such client"},
      {JackLoadFailure, "a client could not be loaded"},
      {JackInitFailure, "a client could not be initialised"},
      {JackShmFailure, "the shared memory could not be used"},
      {JackVersionError, "the server speaks another protocol version"},
      {JackBackendError, "the server's driver failed"},
      {JackClientZombie, "the client was stopped as a zombie"},
  };
  std::vector<std::string> parts;
  unsigned known = 0;
  for (const auto& [bit, text] : kBits) {
    known |= bit;
    if (status & bit) parts.emplace_back(text);
  }
  // Any bit outside the table, or no bit at all, falls back to the plain number.
  if ((status & ~known) != 0 || parts.empty()) return "status " + std::to_string(status);
  std::string words = parts.front();
  for (size_t i = 1; i < parts.size(); ++i)
    words += (i + 1 == parts.size() ? (parts.size() > 2 ? ", and " : " and ") : ", ") + parts[i];
  return words;
}

bool JackAudio::Open(const std::string& clientName, std::string& error) {
  // The reported size includes the terminating NUL, hence one byte less for the name itself.
  const size_t longest = static_cast<size_t>(jack_client_name_size()) - 1;
  if (clientName.size() > longest) {
    error = "the JACK client name \"" + clientName + "\" is longer than the " +
            std::to_string(longest) + " bytes JACK takes";
    return false;
  }
  jack_status_t status{};
  // A missing server is reported, never started behind the user's back.
  client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
  if (client == nullptr) {
    // noServer lets the caller tell a missing server apart from other failures.
    noServer = (status & JackServerFailed) != 0;
    if (noServer)
      error = "cannot connect to a JACK server (is one running? start jackd, or use PipeWire's "
              "JACK support)";
    else if (status & JackNameNotUnique)
      error = "the JACK client name \"" + clientName + "\" is in use";
    else
      error = "the JACK server refused the client \"" + clientName +
              "\": " + StatusText(static_cast<unsigned>(status));
    return false;
  }
  // JACK takes callbacks only before activation, so they are set right after opening.
  jack_set_process_callback(client, &JackAudio::OnProcess, this);
  jack_set_buffer_size_callback(client, &JackAudio::OnBufferSize, this);
  jack_set_sample_rate_callback(client, &JackAudio::OnSampleRate, this);
  jack_set_xrun_callback(client, &JackAudio::OnXrun, this);
  jack_on_info_shutdown(client, &JackAudio::OnShutdown, this);

  const std::vector<std::string> names = PortNames();
  for (int c = 0; c < kInputs + kOutputs; ++c) {
    const bool input = c < kInputs;
    jack_port_t* port =
        jack_port_register(client, names[static_cast<size_t>(c)].c_str(), JACK_DEFAULT_AUDIO_TYPE,
                           input ? JackPortIsInput : JackPortIsOutput, 0);
    if (port == nullptr) {
      error = "cannot register the JACK port " + names[static_cast<size_t>(c)];
      // Closing drops the client together with the ports registered so far.
      Close();
      return false;
    }
    if (input)
      inputPorts[static_cast<size_t>(c)] = port;
    else
      outputPorts[static_cast<size_t>(c - kInputs)] = port;
  }
  SetPrettyNames();
  // The current rate and size are read once here; the format callbacks keep them up to date
  // afterwards.
  sampleRate = static_cast<double>(jack_get_sample_rate(client));
  bufferSize = static_cast<int>(jack_get_buffer_size(client));
  plugin.SetAudioFormat(sampleRate, bufferSize);
  return true;
}

// Sessions connect by the port names, which stay; patchbays show the names the
// plug-in formats give the same channels ("Main L", "Aux R", "Output 1 L" ...)
// as the ports' pretty names. A server without metadata support just keeps the
// port names.
void JackAudio::SetPrettyNames() {
  const std::vector<ChannelName> inputs = NameChannels(plugin, true);
  const std::vector<ChannelName> outputs = NameChannels(plugin, false);
  auto name = [this](jack_port_t* port, const ChannelName& channel) {
    jack_set_property(client, jack_port_uuid(port), JACK_METADATA_PRETTY_NAME, channel.name.c_str(),
                      "text/plain");
  };
  // Bounded by both counts, so when the layout names fewer or more channels than there are ports,
  // only the pairs that exist are named.
  for (size_t i = 0; i < inputPorts.size() && i < inputs.size(); ++i)
    name(inputPorts[i], inputs[i]);
  for (size_t i = 0; i < outputPorts.size() && i < outputs.size(); ++i)
    name(outputPorts[i], outputs[i]);
}

bool JackAudio::Activate(std::string& error) {
  // Without a client this fails without setting error.
  if (client == nullptr) return false;
  if (jack_activate(client) != 0) {
    error = "the JACK server did not activate the client";
    return false;
  }
  active = true;
  return true;
}

std::vector<std::string> JackAudio::Connect(bool input, const std::vector<std::string>& others) {
  std::vector<std::string> failures;
  if (client == nullptr) return failures;
  const size_t ours = input ? inputPorts.size() : outputPorts.size();
  for (size_t i = 0; i < others.size(); ++i) {
    // When the list is longer than our ports in that direction, each name left over is reported.
    if (i >= ours) {
      failures.push_back("no port of ours is left for " + others[i]);
      continue;
    }
    const char* own = jack_port_name(input ? inputPorts[i] : outputPorts[i]);
    const int result = input ? jack_connect(client, others[i].c_str(), own)
                             : jack_connect(client, own, others[i].c_str());
    // An existing connection (EEXIST) counts as success.
    if (result != 0 && result != EEXIST)
      failures.push_back("cannot connect " + std::string(own) + (input ? " from " : " to ") +
                         others[i]);
  }
  return failures;
}

void JackAudio::Close() {
  if (client == nullptr) return;
  // After the server went away the client only needs closing, which the
  // library then complains about: its complaint is not passed on.
  if (active && !serverGone) jack_deactivate(client);
  if (serverGone) {
    // JACK's error handler is process-wide, so library messages stay silent from here on.
    jack_set_error_function([](const char*) {});
    // The library can wait for good in that close when the server hung while
    // stopping: the program goes on after two seconds and leaves it waiting.
    auto closed = std::make_shared<std::atomic<bool>>(false);
    std::thread closer([c = client, closed] {
      jack_client_close(c);
      closed->store(true);
    });
    // Polls every 10 ms at most 200 times, which is about two seconds.
    for (int waited = 0; waited < 2000 && !closed->load(); waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (closed->load())
      closer.join();
    else
      closer.detach();
  } else {
    jack_client_close(client);
  }
  // Resetting the members lets Close be called again, as the destructor does, without touching the
  // old client.
  client = nullptr;
  active = false;
  inputPorts.fill(nullptr);
  outputPorts.fill(nullptr);
}

std::string JackAudio::ClientName() const {
  // Returns an empty name when no client is open.
  return client != nullptr ? jack_get_client_name(client) : "";
}

// The audio thread: port buffers in place, one block through the plug-in.
// Nothing here allocates or waits, apart from the plug-in's own block lock.
int JackAudio::OnProcess(jack_nframes_t frames, void* self) {
  auto* audio = static_cast<JackAudio*>(self);
  // Buffers are fetched on every cycle, because a port's buffer is valid only for the cycle it was
  // fetched in.
  for (size_t c = 0; c < audio->inputs.size(); ++c)
    audio->inputs[c] = static_cast<float*>(jack_port_get_buffer(audio->inputPorts[c], frames));
  for (size_t c = 0; c < audio->outputs.size(); ++c)
    audio->outputs[c] = static_cast<float*>(jack_port_get_buffer(audio->outputPorts[c], frames));
  audio->plugin.ProcessServerBlock(audio->inputs.data(), kInputs, audio->outputs.data(), kOutputs,
                                   static_cast<int>(frames));
  // The counter is relaxed: readers need only the running total, not ordering with other data.
  audio->processedFrames.fetch_add(frames, std::memory_order_relaxed);
  return 0;
}

int JackAudio::OnBufferSize(jack_nframes_t frames, void* self) {
  auto* audio = static_cast<JackAudio*>(self);
  // Each format callback stores its own value and passes the other's last stored value. So a rate
  // change keeps the current block size, and a size change keeps the current rate.
  audio->bufferSize = static_cast<int>(frames);
  audio->plugin.SetAudioFormat(audio->sampleRate, static_cast<int>(frames));
  return 0;
}

int JackAudio::OnSampleRate(jack_nframes_t rate, void* self) {
  auto* audio = static_cast<JackAudio*>(self);
  audio->sampleRate = static_cast<double>(rate);
  audio->plugin.SetAudioFormat(static_cast<double>(rate), audio->bufferSize);
  return 0;
}

int JackAudio::OnXrun(void* self) {
  static_cast<JackAudio*>(self)->xruns.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

// Called on a thread of the client library: only flags and a pipe write.
void JackAudio::OnShutdown(jack_status_t, const char* reason, void* self) {
  auto* audio = static_cast<JackAudio*>(self);
  // The reason is copied into the member, and a null reason becomes empty.
  audio->shutdownReason = reason != nullptr ? reason : "";
  audio->serverGone = true;
  const char byte = 1;
  if (audio->eventPipe[1] >= 0 && ::write(audio->eventPipe[1], &byte, 1) < 0) {
    // The pipe is full: the loop has been told already.
  }
}
