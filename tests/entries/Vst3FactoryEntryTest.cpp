// The VST 3 deliverable's exports, factory and class record, read through the
// module's exported entry like a host reads them.

#include "Vst3Module.h"

#include "framework/vst3/Vst3Component.h"
#include "framework/vst3/Vst3Controller.h"
#include "framework/vst3/Vst3Processor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

using namespace vst3;

namespace {

// One module for the whole suite, so every test shares the same loaded library and the same
// factory bookkeeping.
class Vst3FactoryEntry : public ::testing::Test {
protected:
  static void SetUpTestSuite() { module = std::make_unique<Vst3Module>(); }
  static void TearDownTestSuite() { module.reset(); }
  static std::unique_ptr<Vst3Module> module;
};
// Out-of-class definition of the static member, which stays null until SetUpTestSuite runs.
std::unique_ptr<Vst3Module> Vst3FactoryEntry::module;

TEST_F(Vst3FactoryEntry, ExportsOnlyTheEntryFunctions) {
  using BoolFunc = bool (*)();
  for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit", "InitDll", "ExitDll"})
    EXPECT_NE(module->Symbol(name), nullptr) << name;
  // Both calls must return true.
  EXPECT_TRUE(reinterpret_cast<BoolFunc>(module->Symbol("InitDll"))());
  EXPECT_TRUE(reinterpret_cast<BoolFunc>(module->Symbol("ExitDll"))());
  // Nothing of the product leaks out of the module.
  for (const char* name :
       {"_Z20CreatePluginInstanceRK12InstanceInfo", "CreatePluginInstance",
        "_ZN13PluginFactory7currentE", "_ZN9IPlugVST37processERN4vst311ProcessDataE"})
    EXPECT_EQ(module->Symbol(name), nullptr) << name;
}

TEST_F(Vst3FactoryEntry, FactoryIsSharedUntilItsLastRelease) {
  IPluginFactory* first = module->getFactory();
  IPluginFactory* second = module->getFactory();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // Both calls returned the same object and each added a reference, so the first release leaves
  // one.
  EXPECT_EQ(second->release(), 1u) << "each call holds a reference";
  EXPECT_EQ(first->release(), 0u);

  // After the last release a new factory with the same class is made.
  IPluginFactory* fresh = module->getFactory();
  ASSERT_NE(fresh, nullptr);
  // addRef returns the new count, so 2 means the fresh factory began with exactly one reference;
  // the release brings it back to one.
  EXPECT_EQ(fresh->addRef(), 2u) << "a new factory starts with one reference";
  fresh->release();
  ASSERT_EQ(fresh->countClasses(), 1);
  PClassInfo info{};
  ASSERT_EQ(fresh->getClassInfo(0, &info), kResultOk);
  EXPECT_STREQ(info.name, "VANTOnogpu");
  // Releasing the last reference brings the count to 0, letting the next getFactory build a new
  // factory.
  EXPECT_EQ(fresh->release(), 0u);
}

TEST_F(Vst3FactoryEntry, ClassRecordMatchesByteForByte) {
  IPluginFactory* factory = module->getFactory();
  IPluginFactory2* factory2 = nullptr;
  ASSERT_EQ(
      factory->queryInterface(IPluginFactory2::iid.bytes, reinterpret_cast<void**>(&factory2)),
      kResultOk);
  IPluginFactory3* factory3 = nullptr;
  ASSERT_EQ(
      factory->queryInterface(IPluginFactory3::iid.bytes, reinterpret_cast<void**>(&factory3)),
      kResultOk);

  PClassInfo2 expected;
  // Zeroed whole, so string tails and any padding are expected to be zero.
  std::memset(&expected, 0, sizeof expected);
  const unsigned char cid[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                 'M',  'T',  'W',  'Q',  'M',  'T',  '7',  '4'};
  std::memcpy(expected.cid, cid, 16);
  expected.cardinality = 0x7FFFFFFF;
  std::strcpy(expected.category, "Audio Module Class");
  std::strcpy(expected.name, "VANTOnogpu");
  expected.classFlags = 2;
  std::strcpy(expected.subCategories, "Fx|EQ");
  std::strcpy(expected.version, "2.7.7");
  std::strcpy(expected.sdkVersion, "VST 3.6.13");

  PClassInfo2 record;
  // Filled with 0xAB so any byte the factory leaves unwritten differs from the zeroed expectation.
  std::memset(&record, 0xAB, sizeof record);
  ASSERT_EQ(factory2->getClassInfo2(0, &record), kResultOk);
  const auto* got = reinterpret_cast<const unsigned char*>(&record);
  const auto* want = reinterpret_cast<const unsigned char*>(&expected);
  // Compares the whole structure, padding included, and reports the first differing offset.
  for (size_t i = 0; i < sizeof record; ++i) ASSERT_EQ(got[i], want[i]) << "byte " << i;

  PClassInfoW wide{};
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), kResultOk);
  // Only the class id, name and version of the wide record are checked.
  EXPECT_EQ(std::memcmp(wide.cid, cid, 16), 0);
  EXPECT_EQ(std::u16string(wide.name), u"VANTOnogpu");
  EXPECT_EQ(std::u16string(wide.version), u"2.7.7");

  PFactoryInfo info{};
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Marlowtone");
  EXPECT_EQ(info.flags, 16);
  // Only non-empty is required of url and email; their contents are not checked.
  EXPECT_NE(info.url[0], '\0');
  EXPECT_NE(info.email[0], '\0');

  // Each interface pointer from queryInterface holds its own reference, so all three are released.
  factory3->release();
  factory2->release();
  factory->release();
}

TEST_F(Vst3FactoryEntry, CreatesTheProcessorForEveryInterfaceItImplements) {
  IPluginFactory* factory = module->getFactory();
  PClassInfo info{};
  ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
  // Whichever interface is asked for at creation, the object must also answer for the audio
  // processor.
  for (const Tuid* iid :
       {&vst3::FUnknown::iid, &IComponent::iid, &IAudioProcessor::iid, &IEditController::iid}) {
    vst3::FUnknown* object = nullptr;
    ASSERT_EQ(factory->createInstance(info.cid, iid->bytes, reinterpret_cast<void**>(&object)),
              kResultOk);
    ASSERT_NE(object, nullptr);
    void* processor = nullptr;
    EXPECT_EQ(object->queryInterface(IAudioProcessor::iid.bytes, &processor), kResultOk);
    static_cast<IAudioProcessor*>(processor)->release();
    // After the queried interface is released, the object's own release must reach 0, so no other
    // reference is left behind.
    EXPECT_EQ(object->release(), 0u);
  }
  void* none = nullptr;
  char otherClass[16] = {};
  // A class id the factory does not list is refused, and the out pointer stays null.
  EXPECT_NE(factory->createInstance(otherClass, IComponent::iid.bytes, &none), kResultOk);
  EXPECT_EQ(none, nullptr);
  factory->release();

  // The plug-in's data folder went to the test's XDG_DATA_HOME.
  EXPECT_TRUE(std::filesystem::is_directory(module->DataFolder().path() / "VANTOnogpu" / "VST3"));
}

} // namespace
