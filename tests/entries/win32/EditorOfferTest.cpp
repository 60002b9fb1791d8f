// The Windows deliverables offer hosts their editor: the VST 2.4 record has
// the editor flag, the CLAP plug-in the GUI extension with the "win32" API.
// Both entries of the VST 2.4 DLL give the same record.

#include "WindowsModule.h"

#include "framework/clap/ClapAbi.h"
#include "framework/vst2/AEffect.h"
#include "framework/vst2/VstEffectOpcodes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A host callback that answers 0 to every request the plug-in makes.
intptr_t SilentHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) {
  return 0;
}

TEST(WindowsEditorOffer, Vst2RecordHasTheEditorFlag) {
  WindowsModule module("/VANTOnogpu-vst2.dll");
  // The DLL exports two entries; each builds its own record, and both must pass the same checks.
  for (const char* entryName : {"VSTPluginMain", "main"}) {
    SCOPED_TRACE(entryName);
    auto entry = module.Export<AEffect* (*)(AudioMasterCallback)>(entryName);
    ASSERT_NE(entry, nullptr);
    AEffect* effect = entry(SilentHost);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, 0x56737450);
    EXPECT_EQ(effect->numParams, 34);
    // The record is opened before its flags are read and closed before the next entry is tried.
    effect->dispatcher(effect, kEffOpen, 0, 0, nullptr, 0.0f);
    // Editor (1), replacing, double replacing and chunks.
    EXPECT_EQ(effect->flags, 0x1031);
    effect->dispatcher(effect, kEffClose, 0, 0, nullptr, 0.0f);
  }
}

TEST(WindowsEditorOffer, ClapPluginHasTheWin32Gui) {
  WindowsModule module("/VANTOnogpu.clap");
  const auto* entry = module.Export<const clap::PluginEntry*>("clap_entry");
  ASSERT_NE(entry, nullptr);
  // The entry must be initialised before its factory is asked for.
  ASSERT_TRUE(entry->init("VANTOnogpu.clap"));
  const auto* factory =
      static_cast<const clap::PluginFactory*>(entry->getFactory(clap::kPluginFactoryId));
  ASSERT_NE(factory, nullptr);
  // A minimal host: it offers no extensions, and its request callbacks do nothing.
  clap::Host host{};
  host.clapVersion = clap::kVersion;
  host.name = "test";
  host.vendor = "test";
  host.url = "";
  host.version = "1";
  host.getExtension = [](const clap::Host*, const char*) -> const void* { return nullptr; };
  host.requestRestart = [](const clap::Host*) {};
  host.requestProcess = [](const clap::Host*) {};
  host.requestCallback = [](const clap::Host*) {};
  const clap::Plugin* plugin =
      factory->createPlugin(factory, &host, factory->getPluginDescriptor(factory, 0)->id);
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->init(plugin));
  const auto* gui =
      static_cast<const clap::PluginGui*>(plugin->getExtension(plugin, clap::kExtGui));
  ASSERT_NE(gui, nullptr);
  // Embedded in a parent window (floating is false), win32 is accepted and x11 refused.
  EXPECT_TRUE(gui->isApiSupported(plugin, "win32", false));
  EXPECT_FALSE(gui->isApiSupported(plugin, "x11", false));
  // The state extension must be offered as well.
  EXPECT_NE(plugin->getExtension(plugin, clap::kExtState), nullptr);
  // Teardown runs in reverse: the plug-in is destroyed before the entry is deinitialised.
  plugin->destroy(plugin);
  entry->deinit();
}

} // namespace
