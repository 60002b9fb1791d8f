// The standalone program's JACK ports on a server of the test's own: each
// keeps its port name and carries, as its pretty name, the channel's name in
// the plug-in formats (the naming the per-build channel-name test pins).

#include "core/VANTOnogpu.h"
#include "framework/ChannelNames.h"
#include "framework/InstanceInfo.h"
#include "standalone/StandaloneProcesses.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>
#include <jack/metadata.h>
#include <jack/uuid.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The value of a port's pretty name, or "" when it has none.
std::string PrettyName(jack_client_t* client, const std::string& port) {
  jack_port_t* handle = jack_port_by_name(client, port.c_str());
  if (handle == nullptr) return "(no port " + port + ")";
  char* value = nullptr;
  char* type = nullptr;
  std::string name;
  if (jack_get_property(jack_port_uuid(handle), JACK_METADATA_PRETTY_NAME, &value, &type) == 0) {
    name = value;
    jack_free(value);
    jack_free(type);
  }
  return name;
}

TEST(StandalonePortNames, EveryPortKeepsItsNameAndShowsTheChannelsName) {
  ScopedTempFolder temp;
  JackServer server(temp.str(), 48000);
  ASSERT_TRUE(server.Ready()) << "jackd did not start";
  const std::string client = "vanto-names";
  ChildProcess app({StandaloneProgram(), "--no-gui", "--client-name", client},
                   {{"JACK_DEFAULT_SERVER", server.Name()}, {"XDG_DATA_HOME", temp.str()}},
                   temp.str() + "/app.log");
  jack_client_t* probe = server.OpenClient("names");
  ASSERT_NE(probe, nullptr);
  const std::vector<std::string> ports = JackAudio::PortNames();
  ASSERT_TRUE(WaitUntil(
      [&] { return jack_port_by_name(probe, (client + ":" + ports.back()).c_str()) != nullptr; },
      10000))
      << app.Output();

  VANTOnogpu plugin{InstanceInfo{}};
  std::vector<std::string> expected, shown;
  for (bool input : {true, false})
    for (const ChannelName& channel : NameChannels(plugin, input)) expected.push_back(channel.name);
  for (const std::string& port : ports) shown.push_back(PrettyName(probe, client + ":" + port));
  EXPECT_EQ(shown, expected);
  jack_client_close(probe);
  app.Signal(SIGTERM);
  EXPECT_EQ(app.WaitForExit(10000), 0) << app.Output();
}

} // namespace
