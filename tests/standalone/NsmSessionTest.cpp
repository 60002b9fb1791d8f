// The standalone program under a session manager: a small server of the Non
// Session Manager protocol (OSC over UDP with liblo) announces, opens, saves
// and quits it as RaySession and similar tools do.

#include "framework/standalone/OscArgs.h"
#include "standalone/StandaloneFiles.h"
#include "standalone/StandaloneProcesses.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>
#include <lo/lo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One message the test server received: its path and string and int arguments.
struct Received {
  std::string path;
  std::vector<std::string> texts;
  std::vector<int> numbers;
};

class NsmTestServer {
public:
  NsmTestServer() {
    server = lo_server_new_with_proto(nullptr, LO_UDP, nullptr);
    lo_server_add_method(server, nullptr, nullptr, &NsmTestServer::OnMessage, this);
  }
  ~NsmTestServer() {
    if (client) lo_address_free(client);
    lo_server_free(server);
  }
  // The address as a session manager on a Debian machine names itself: by
  // its host name, which names 127.0.1.1 there.
  std::string Url() const {
    return "osc.udp://127.0.1.1:" + std::to_string(lo_server_get_port(server)) + "/";
  }
  // The client's port, as its announce came from it.
  int ClientPort() const { return client ? std::atoi(lo_address_get_port(client)) : 0; }
  std::string ClientUrl() const {
    char* url = client ? lo_address_get_url(client) : nullptr;
    std::string text = url ? url : "";
    std::free(url);
    return text;
  }
  // Waits for the next message with this path (others are kept).
  bool WaitFor(const std::string& path, Received& out, int timeoutMs = 10000) {
    const bool got = WaitUntil(
        [&] {
          lo_server_recv_noblock(server, 0);
          for (size_t i = 0; i < received.size(); ++i)
            if (received[i].path == path) {
              out = received[i];
              received.erase(received.begin() + static_cast<long>(i));
              return true;
            }
          return false;
        },
        timeoutMs);
    return got;
  }
  // Sends to the client that announced itself.
  template <typename... Args> void Send(const char* path, const char* types, Args... args) {
    ASSERT_NE(client, nullptr);
    lo_send_from(client, server, LO_TT_IMMEDIATE, path, types, args...);
  }

private:
  static int OnMessage(const char* path, const char* types, lo_arg** argv, int argc,
                       lo_message message, void* self) {
    auto* test = static_cast<NsmTestServer*>(self);
    Received r{path, {}, {}};
    for (int i = 0; i < argc; ++i) {
      if (types[i] == LO_STRING) r.texts.push_back(OscText(argv[i]));
      if (types[i] == LO_INT32) r.numbers.push_back(OscInt(argv[i]));
    }
    if (r.path == "/nsm/server/announce" && test->client == nullptr) {
      lo_address source = lo_message_get_source(message);
      char* url = lo_address_get_url(source); // ours to free
      test->client = lo_address_new_from_url(url);
      std::free(url);
    }
    test->received.push_back(r);
    return 0;
  }

  lo_server server = nullptr;
  lo_address client = nullptr;
  std::vector<Received> received;
};

// The local address of this machine's UDP socket on a port, as
// /proc/net/udp writes it ("0100007F" for 127.0.0.1), or "".
std::string UdpSocketAddress(int port) {
  char hexPort[8];
  std::snprintf(hexPort, sizeof hexPort, "%04X", port);
  std::ifstream table("/proc/net/udp");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local;
    fields >> slot >> local;
    const size_t colon = local.find(':');
    if (colon != std::string::npos && local.substr(colon + 1) == hexPort)
      return local.substr(0, colon);
  }
  return "";
}

// A program on the same machine that is not the session manager and tells
// the client what to do.
class Stranger {
public:
  Stranger() : server(lo_server_new_with_proto(nullptr, LO_UDP, nullptr)) {}
  ~Stranger() { lo_server_free(server); }
  template <typename... Args>
  void Send(const std::string& url, const char* path, const char* types, Args... args) {
    lo_address to = lo_address_new_from_url(url.c_str());
    lo_send_from(to, server, LO_TT_IMMEDIATE, path, types, args...);
    lo_address_free(to);
  }
  // Messages that came back within the time.
  int Answers(int waitMs) {
    int count = 0;
    while (lo_server_recv_noblock(server, waitMs) > 0) ++count;
    return count;
  }

private:
  lo_server server;
};

TEST(NsmSession, AnnouncesOpensSavesAndQuits) {
  ScopedTempFolder temp;
  ScopedEnvVar xdg("XDG_DATA_HOME", temp.str());
  JackServer jack(temp.str(), 48000);
  ASSERT_TRUE(jack.Ready());
  NsmTestServer nsm;
  ChildProcess app(
      {StandaloneProgram(), "--no-gui"},
      {{"JACK_DEFAULT_SERVER", jack.Name()}, {"XDG_DATA_HOME", temp.str()}, {"NSM_URL", nsm.Url()}},
      temp.str() + "/app.log");

  Received announce;
  ASSERT_TRUE(nsm.WaitFor("/nsm/server/announce", announce)) << app.Output();
  ASSERT_EQ(announce.texts.size(), 3u);
  EXPECT_EQ(announce.texts[0], "VANTOnogpu");
  EXPECT_EQ(announce.texts[2], "vantonogpu");
  EXPECT_EQ(announce.numbers, (std::vector<int>{1, 2, static_cast<int>(app.Pid())}));
  nsm.Send("/reply", "ssss", "/nsm/server/announce", "hello", "test-nsm", ":server-control:");
  // Its socket listens on the loopback interface only.
  EXPECT_EQ(UdpSocketAddress(nsm.ClientPort()), "0100007F");

  // What another program sends is not obeyed: neither an open of another
  // folder nor an error that would end the client.
  Stranger stranger;
  const std::string strangerFolder = temp.str() + "/stranger";
  stranger.Send(nsm.ClientUrl(), "/nsm/client/open", "sss", strangerFolder.c_str(), "Monitor",
                "VANTOnogpu.nEVIL");
  stranger.Send(nsm.ClientUrl(), "/error", "sis", "/nsm/server/announce", -1, "go away");
  EXPECT_EQ(stranger.Answers(500), 0);
  EXPECT_FALSE(std::filesystem::exists(strangerFolder));
  EXPECT_TRUE(app.Running()) << app.Output();

  // A folder the protocol's rules do not allow is refused, and the client waits on.
  Received answer;
  nsm.Send("/nsm/client/open", "sss", (temp.str() + "/../elsewhere").c_str(), "Monitor",
           "VANTOnogpu.nBAD");
  ASSERT_TRUE(nsm.WaitFor("/error", answer)) << app.Output();
  EXPECT_EQ(answer.texts.front(), "/nsm/client/open");

  // The session's folder and client id: the state lives there, under that JACK name.
  const std::string folder = temp.str() + "/session/VANTOnogpu.nTEST";
  nsm.Send("/nsm/client/open", "sss", folder.c_str(), "Monitor", "VANTOnogpu.nTEST");
  ASSERT_TRUE(nsm.WaitFor("/reply", answer)) << app.Output();
  EXPECT_EQ(answer.texts, (std::vector<std::string>{"/nsm/client/open", "OK"}));
  jack_client_t* probe = jack.OpenClient("nsm-probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_NE(jack_port_by_name(probe, "VANTOnogpu.nTEST:in_L"), nullptr);
  jack_client_close(probe);

  const std::string statePath = folder + "/state.vntostate";
  EXPECT_FALSE(std::filesystem::exists(statePath));
  nsm.Send("/nsm/client/save", "");
  ASSERT_TRUE(nsm.WaitFor("/reply", answer)) << app.Output();
  EXPECT_EQ(answer.texts, (std::vector<std::string>{"/nsm/client/save", "OK"}));
  EXPECT_EQ(ValuesInStateFile(statePath), DefaultValues());

  // The session manager quits a client with SIGTERM, after a save when the
  // session is saved and without one when it is aborted: the client itself
  // saves only when asked.
  std::filesystem::remove(statePath);
  app.Signal(SIGTERM);
  EXPECT_EQ(app.WaitForExit(10000), 0) << app.Output();
  EXPECT_FALSE(std::filesystem::exists(statePath));
}

} // namespace
