#pragma once

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

class IPlugAPP;

// The standalone's JACK client: one port per channel of the plug-in's layout
// ("in_L", "in_R", "sc_L", "sc_R" and the output pairs "out_1-2_L" to
// "out_9-10_R"), the server's blocks run through the plug-in in the process
// callback, and the server's rate and buffer size handed to the plug-in as a
// host's set-up. Events the main loop must act on (the server going away)
// are flagged and announced on a descriptor the loop watches.
class JackAudio {
public:
  static constexpr int kInputs = 4;
  static constexpr int kOutputs = 10;

  explicit JackAudio(IPlugAPP& plugin);
  ~JackAudio();
  JackAudio(const JackAudio&) = delete;
  JackAudio& operator=(const JackAudio&) = delete;

  // JACK's status bits in words ("status N" for bits it has no words for).
  static std::string StatusText(unsigned status);
  // The port names, inputs first.
  static std::vector<std::string> PortNames();

  // Opens the client without starting a server and registers the ports; the
  // plug-in gets the server's rate and buffer size. False with a message when
  // no server answers or the ports cannot be made.
  bool Open(const std::string& clientName, std::string& error);
  // Starts processing. False with a message when the server refuses.
  bool Activate(std::string& error);
  // Connects our ports in order to the given ports ("client:port"): our inputs
  // from them (input) or our outputs to them. Returns a message per failure.
  std::vector<std::string> Connect(bool input, const std::vector<std::string>& others);
  // Deactivates and closes the client (nothing when it is not open).
  void Close();

  // The name the server gave the client (it adds a number to a name in use).
  std::string ClientName() const;
  double SampleRate() const { return sampleRate.load(); }
  int BufferSize() const { return bufferSize.load(); }
  bool ServerGone() const { return serverGone.load(); }
  // Open failed because no server answered.
  bool NoServer() const { return noServer; }
  const std::string& ShutdownReason() const { return shutdownReason; }
  int Xruns() const { return xruns.load(); }
  long long ProcessedFrames() const { return processedFrames.load(); }
  // Readable when the server went away.
  int EventDescriptor() const { return eventPipe[0]; }

private:
  void SetPrettyNames();
  static int OnProcess(jack_nframes_t frames, void* self);
  static int OnBufferSize(jack_nframes_t frames, void* self);
  static int OnSampleRate(jack_nframes_t rate, void* self);
  static int OnXrun(void* self);
  static void OnShutdown(jack_status_t code, const char* reason, void* self);

  IPlugAPP& plugin;
  jack_client_t* client = nullptr;
  bool active = false;
  bool noServer = false;
  std::array<jack_port_t*, kInputs> inputPorts{};
  std::array<jack_port_t*, kOutputs> outputPorts{};
  // The process callback's channel pointers, filled in place each block.
  std::array<float*, kInputs> inputs{};
  std::array<float*, kOutputs> outputs{};
  std::atomic<double> sampleRate{0.0};
  std::atomic<int> bufferSize{0};
  std::atomic<bool> serverGone{false};
  std::string shutdownReason; // written before serverGone is set
  std::atomic<int> xruns{0};
  std::atomic<long long> processedFrames{0};
  int eventPipe[2] = {-1, -1};
};
