// The AAX stand-in DLL loaded as a Windows host loads it: its entries register
// the effect and hand out its factory.

#include "WindowsModule.h"

#include "entries/aax/ACFExports.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The entries are called in the order a host uses them. Startup comes first and gets a null
// argument. Then come the version, registration, component and factory lookups, then the unload
// query, and shutdown last.
TEST(WindowsAaxEntry, RegistersTheEffectThroughItsEntries) {
  WindowsModule module("/VANTOnogpu-aax.aaxplugin");
  auto startup = module.Export<ACFStartupFunc>("ACFStartup");
  auto shutdown = module.Export<ACFShutdownFunc>("ACFShutdown");
  ASSERT_NE(startup, nullptr);
  ASSERT_NE(shutdown, nullptr);
  ASSERT_EQ(startup(nullptr), AAX_SUCCESS);

  uint64_t version = 0;
  EXPECT_EQ(module.Export<ACFGetSDKVersionFunc>("ACFGetSDKVersion")(&version), AAX_SUCCESS);
  EXPECT_EQ(version, 0x0002000000000000ull);

  const AAXCollection* collection = nullptr;
  EXPECT_EQ(module.Export<ACFRegisterPluginFunc>("ACFRegisterPlugin")(&collection), AAX_SUCCESS);
  EXPECT_NE(collection, nullptr);
  const char* effect = nullptr;
  int32_t procedure = -1;
  auto component = module.Export<ACFRegisterComponentFunc>("ACFRegisterComponent");
  // Component index 0 fills in both the effect identifier and its procedure number. The factory
  // lookup below is made with exactly these two values.
  ASSERT_EQ(component(0, &effect, &procedure), AAX_SUCCESS);
  EXPECT_EQ(std::string(effect), "com.marlowtone.aax.VANTOnogpu");
  AAXProcEntry factory;
  EXPECT_EQ(
      module.Export<ACFGetClassFactoryFunc>("ACFGetClassFactory")(effect, procedure, &factory),
      AAX_SUCCESS);
  // The factory entry echoes the procedure it was asked for.
  EXPECT_EQ(factory.procedureNumber, procedure);
  // Either creation function is enough, since all that is asked is that the factory hands out
  // something to create.
  EXPECT_TRUE(factory.createEffectParameters != nullptr || factory.createEffectGUI != nullptr);
  EXPECT_EQ(module.Export<ACFCanUnloadNowFunc>("ACFCanUnloadNow")(), AAX_SUCCESS);
  EXPECT_EQ(shutdown(), AAX_SUCCESS);
}

} // namespace
