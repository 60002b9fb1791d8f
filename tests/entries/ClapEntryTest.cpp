// The CLAP deliverable through its one export: the entry record, the factory
// and descriptor, a state that is refused whole when damaged, the headless
// editor's click reaching the host as a gesture and a value, and Debian's
// qtractor scanner listing it.

#include "entries/BuiltDeliverables.h"
#include "entries/DynamicSymbols.h"
#include "framework/clap/ClapAbi.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"
#include "tools/host/ClapHost.h"
#include "tools/host/EditorSession.h"
#include "tools/host/HostError.h"
#include "tools/host/OpenPlugin.h"
#include "tools/host/ParameterAssignment.h"
#include "tools/host/Render.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class ClapEntryTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(Path())) GTEST_SKIP() << Path() << " was not built";
  }
  static std::string Path() { return OutDir() + kClap.relativePath; }

  std::unique_ptr<ClapHost> Load() {
    return std::make_unique<ClapHost>(std::make_unique<SharedLibrary>(Path()));
  }

  ScopedTempFolder dataFolder;
  ScopedEnvVar dataHome{"XDG_DATA_HOME", dataFolder.str()};
};

TEST_F(ClapEntryTest, OnlyTheEntryIsExported) {
  EXPECT_EQ(DefinedDynamicSymbols(Path()), std::set<std::string>{"clap_entry"});
}

TEST_F(ClapEntryTest, TheFactoryListsOnePlugInWithItsDescriptor) {
  SharedLibrary library(Path());
  const auto* entry = static_cast<const clap::PluginEntry*>(library.Symbol("clap_entry"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->clapVersion.major, 1u);
  // init counts: every init is paired with a deinit, and a second init is fine.
  ASSERT_TRUE(entry->init(Path().c_str()));
  ASSERT_TRUE(entry->init(Path().c_str()));
  EXPECT_EQ(entry->getFactory("clap.preset-discovery-factory/2"), nullptr);
  const auto* factory =
      static_cast<const clap::PluginFactory*>(entry->getFactory(clap::kPluginFactoryId));
  ASSERT_NE(factory, nullptr);
  ASSERT_EQ(factory->getPluginCount(factory), 1u);
  EXPECT_EQ(factory->getPluginDescriptor(factory, 1), nullptr);
  const clap::PluginDescriptor* d = factory->getPluginDescriptor(factory, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->id, "example.marlowtone.vantonogpu");
  EXPECT_STREQ(d->name, "VANTOnogpu");
  EXPECT_STREQ(d->vendor, "Marlowtone");
  EXPECT_STREQ(d->version, "2.7.7");
  std::vector<std::string> features;
  for (const char* const* f = d->features; *f != nullptr; ++f) features.push_back(*f);
  EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "utility", "stereo"}));
  // Unknown ids and hosts of the pre-release versions get no instance.
  clap::Host host{};
  host.clapVersion = {0, 9, 0};
  EXPECT_EQ(factory->createPlugin(factory, &host, d->id), nullptr);
  host.clapVersion = clap::kVersion;
  EXPECT_EQ(factory->createPlugin(factory, &host, "example.other"), nullptr);
  entry->deinit();
  entry->deinit();
}

TEST_F(ClapEntryTest, DamagedStateIsRefusedWithNothingChanged) {
  std::unique_ptr<ClapHost> host = Load();
  ApplyAssignments(*host, {ParseAssignment("MF Solo=On"), ParseAssignment("XOver2 Freq.=900")});
  const std::vector<uint8_t> good = host->SaveState();
  ASSERT_GT(good.size(), 64u);

  std::unique_ptr<ClapHost> target = Load();
  ApplyAssignments(*target, {ParseAssignment("Dim Val=-30")});
  std::vector<uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x5A; // inside the XML text
  std::vector<uint8_t> noHeader = good;
  noHeader[0] = 'X';
  for (const std::vector<uint8_t>& bad :
       {noHeader, std::vector<uint8_t>(good.begin(), good.end() - 5),
        std::vector<uint8_t>(good.begin(), good.begin() + 40)}) {
    EXPECT_THROW(target->RestoreState(bad), HostError);
    const std::vector<HostedParameter> params = target->Parameters();
    EXPECT_EQ(target->ParameterDisplay(ResolveParameter(params, "Dim Val")), "-30.0 dB");
    EXPECT_EQ(target->ParameterDisplay(ResolveParameter(params, "MF Solo")), "Off");
  }
  // One byte at a time works as well as the host's 1024-byte pieces.
  target->SetStreamPieceBytes(1);
  target->RestoreState(good);
  EXPECT_EQ(target->ParameterDisplay(ResolveParameter(target->Parameters(), "XOver2 Freq.")),
            "900 Hz");
}

TEST_F(ClapEntryTest, EditorClickReachesTheHostAsAGestureAndAValue) {
  std::unique_ptr<ClapHost> host = Load();
  host->Prepare(ChooseLayout(2, 0, 2), 48000.0, 256);
  EditorTwin twin;
  const int muteIdx = ResolveParameter(host->Parameters(), "LMF Mute");
  // The LMF mute switch, found in the editor twin by its parameter.
  IControl* mute = nullptr;
  for (int i = 0; i < twin.UI().NControls(); ++i)
    if (twin.UI().GetControl(i)->GetParamIdx() == muteIdx) mute = twin.UI().GetControl(i);
  ASSERT_NE(mute, nullptr);
  EditorEvent click;
  click.kind = EditorEvent::Kind::Click;
  click.x = mute->GetRECT().MW();
  click.y = mute->GetRECT().MH();
  RunEditorSession(*host, 1.0f, {click});
  const std::vector<std::string> log = host->TakeEventLog();
  const std::string id = std::to_string(host->ParamId(muteIdx));
  EXPECT_EQ(log, (std::vector<std::string>{"begin " + id, "value " + id + " 1 @0", "end " + id}));
  EXPECT_EQ(host->ParameterDisplay(muteIdx), "On");
}

// Debian's qtractor scans CLAP files in a process of its own; its line for the
// plug-in: format, name, audio inputs:outputs of the main ports, MIDI, controls
// (inputs:outputs), flags, path.
TEST_F(ClapEntryTest, QtractorsScannerListsIt) {
  if (kSanitizedBuild) GTEST_SKIP() << "qtractor's scanner cannot load a sanitized plug-in";
  const char* scanner = "/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan";
  if (!std::filesystem::exists(scanner)) GTEST_SKIP() << "qtractor is not installed";
  const std::string command = "echo 'CLAP:" + Path() + "' | " + scanner + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  ASSERT_EQ(pclose(pipe), 0) << output;
  std::vector<std::string> fields;
  std::stringstream line(output.substr(0, output.find('\n')));
  for (std::string field; std::getline(line, field, '|');) fields.push_back(field);
  ASSERT_GE(fields.size(), 7u) << output;
  EXPECT_EQ(fields[0], "CLAP");
  EXPECT_EQ(fields[1], "VANTOnogpu");
  // qtractor counts the channels of the main ports only (stereo in, stereo out);
  // the side chain and the extra outputs are ports of their own.
  EXPECT_EQ(fields[2], "2:2");
  EXPECT_EQ(fields[4], "35:0"); // the 34 parameters and the host bypass
  EXPECT_NE(fields[5].find("GUI"), std::string::npos) << fields[5];
  EXPECT_EQ(fields[6], Path());
}

} // namespace
