/*
 * Tests the factory that describes plug-in classes to a host and creates their instances. Each
 * test's fixture builds a factory, makes it the current one and registers two classes that differ
 * only in the last identifier byte and name: "Plug A", whose create function makes a test plug and
 * counts its calls through the registered context pointer, and "Plug B", whose create function
 * returns null. Tests then read the class records in all three forms, create instances for each
 * interface, follow the reference counts of the factory and its host context, and check that a
 * plug finds the host's run loop through the factory's host context.
 */
#include "framework/vst3/PluginFactory.h"

#include "Vst3TestPlug.h"
#include "framework/vst3/Vst3Strings.h"
#include "support/Vst3HostFakes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vst3;

namespace {

// Counts destructions of plugs made by CreateTestPlug. It is reset after registration in SetUp, so
// each test starts from zero.
int destroyedPlugs = 0;

// context is the pointer registered with the class, here the fixture's created counter; a null
// context skips the count. The plug starts with the one reference that the host later drops.
FUnknown* CreateTestPlug(void* context) {
  auto* created = static_cast<int*>(context);
  if (created) ++*created;
  return static_cast<IAudioProcessor*>(new Vst3TestPlug(kChannelIOText, &destroyedPlugs));
}

// A create function that fails: createInstance reports kOutOfMemory for its class.
FUnknown* CreateNothing(void*) {
  return nullptr;
}

// Bytes 1 to 15 are shared and the last byte tells the classes apart (0xA0 or 0xB0). Every text
// field goes through CopyToField on a zeroed record, so the padding is zero too and a record read
// back can be compared byte for byte.
PClassInfo2 ClassRecord(const char* name, unsigned char lastByte) {
  PClassInfo2 info{};
  for (int i = 0; i < 16; ++i) info.cid[i] = static_cast<char>(i + 1);
  info.cid[15] = static_cast<char>(lastByte);
  info.cardinality = PClassInfo::kManyInstances;
  CopyToField(info.category, sizeof info.category, kVstAudioEffectClass);
  CopyToField(info.name, sizeof info.name, name);
  info.classFlags = kSimpleModeSupported;
  CopyToField(info.subCategories, sizeof info.subCategories, "Fx|EQ");
  CopyToField(info.version, sizeof info.version, "1.2.3");
  CopyToField(info.sdkVersion, sizeof info.sdkVersion, "VST 3.6.13");
  return info;
}

struct FactoryFixture : ::testing::Test {
  void SetUp() override {
    PFactoryInfo info{};
    CopyToField(info.vendor, sizeof info.vendor, "Tester");
    info.flags = PFactoryInfo::kUnicode;
    factory = new PluginFactory(info);
    // Instances look up the current factory to reach the host context. The fixture holds the
    // factory's one reference.
    PluginFactory::SetCurrent(factory);
    ASSERT_TRUE(factory->RegisterClass(ClassRecord("Plug A", 0xA0), CreateTestPlug, &created));
    ASSERT_TRUE(factory->RegisterClass(ClassRecord("Plug B", 0xB0), CreateNothing, nullptr));
    destroyedPlugs = 0;
  }
  void TearDown() override {
    // The last-release test drops the count to zero, which also clears Current. This check keeps
    // TearDown from releasing the factory a second time.
    if (PluginFactory::Current() == factory) factory->release();
  }

  PluginFactory* factory = nullptr;
  int created = 0;
};

TEST_F(FactoryFixture, DescribesItsClassesInEveryRecordForm) {
  PFactoryInfo info{};
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Tester");
  EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
  ASSERT_EQ(factory->countClasses(), 2);

  PClassInfo plain{};
  // Index 1 is the second class registered: records keep their registration order.
  ASSERT_EQ(factory->getClassInfo(1, &plain), kResultOk);
  EXPECT_STREQ(plain.name, "Plug B");
  EXPECT_STREQ(plain.category, "Audio Module Class");
  EXPECT_EQ(static_cast<unsigned char>(plain.cid[15]), 0xB0);

  PClassInfo2 two{};
  ASSERT_EQ(factory->getClassInfo2(0, &two), kResultOk);
  const PClassInfo2 expected = ClassRecord("Plug A", 0xA0);
  EXPECT_EQ(std::memcmp(&two, &expected, sizeof two), 0) << "the record comes back byte for byte";

  PClassInfoW wide{};
  // The Unicode record widens name, version and sdkVersion to UTF-16, while subCategories stays
  // 8-bit.
  ASSERT_EQ(factory->getClassInfoUnicode(0, &wide), kResultOk);
  EXPECT_EQ(std::u16string(wide.name), u"Plug A");
  EXPECT_EQ(std::u16string(wide.version), u"1.2.3");
  EXPECT_EQ(std::u16string(wide.sdkVersion), u"VST 3.6.13");
  EXPECT_STREQ(wide.subCategories, "Fx|EQ");
  EXPECT_EQ(wide.classFlags, kSimpleModeSupported);

  // Index 2 is one past the count and -1 is below it. A null record pointer gives kInvalidArgument
  // as well.
  EXPECT_EQ(factory->getClassInfo(2, &plain), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfo2(-1, &two), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfoUnicode(0, nullptr), kInvalidArgument);
  EXPECT_EQ(factory->getFactoryInfo(nullptr), kInvalidArgument);
}

TEST_F(FactoryFixture, CreatesInstancesForEveryInterfaceTheyImplement) {
  const PClassInfo2 a = ClassRecord("Plug A", 0xA0);
  for (const Tuid* iid :
       {&vst3::FUnknown::iid, &IComponent::iid, &IAudioProcessor::iid, &IEditController::iid}) {
    void* obj = nullptr;
    // One instance per interface. Each release returns 0, so created and destroyedPlugs both end
    // at 4.
    ASSERT_EQ(factory->createInstance(a.cid, iid->bytes, &obj), kResultOk);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(static_cast<vst3::FUnknown*>(obj)->release(), 0u)
        << "the host holds the only reference";
  }
  EXPECT_EQ(created, 4);
  EXPECT_EQ(destroyedPlugs, 4);

  // obj starts non-null to show that a failed call clears it. The plug was made and then destroyed
  // because it lacks IHostApplication.
  void* obj = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(factory->createInstance(a.cid, IHostApplication::iid.bytes, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(destroyedPlugs, 5) << "an instance the host cannot use is destroyed";

  // A class identifier that no record has.
  char unknown[16] = {};
  EXPECT_EQ(factory->createInstance(unknown, IComponent::iid.bytes, &obj), kInvalidArgument);
  const PClassInfo2 b = ClassRecord("Plug B", 0xB0);
  EXPECT_EQ(factory->createInstance(b.cid, IComponent::iid.bytes, &obj), kOutOfMemory);
  EXPECT_EQ(factory->createInstance(nullptr, IComponent::iid.bytes, &obj), kInvalidArgument);
  EXPECT_EQ(factory->createInstance(a.cid, nullptr, &obj), kInvalidArgument);
  EXPECT_EQ(factory->createInstance(a.cid, IComponent::iid.bytes, nullptr), kInvalidArgument);
}

TEST_F(FactoryFixture, AnswersItsOwnInterfacesAndForgetsItselfOnLastRelease) {
  for (const Tuid* iid :
       {&vst3::FUnknown::iid, &IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid}) {
    void* obj = nullptr;
    // Every factory interface yields the same pointer and adds a reference, which the loop gives
    // back.
    ASSERT_EQ(factory->queryInterface(iid->bytes, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IPluginFactory3*>(factory));
    factory->release();
  }
  void* obj = nullptr;
  EXPECT_EQ(factory->queryInterface(IComponent::iid.bytes, &obj), kNoInterface);

  fakes::HostContext context(u"Host");
  EXPECT_EQ(factory->setHostContext(static_cast<IHostApplication*>(&context)), kResultOk);
  // The context's own reference plus the one the factory took.
  EXPECT_EQ(context.counter.Refs(), 2u);
  EXPECT_EQ(factory->HostContext(), static_cast<IHostApplication*>(&context));

  // The fixture's single reference plus this one makes 2. The factory stays current until the
  // count reaches 0, and at that point it also releases the host context.
  EXPECT_EQ(factory->addRef(), 2u);
  EXPECT_EQ(factory->release(), 1u);
  EXPECT_EQ(PluginFactory::Current(), factory);
  EXPECT_EQ(factory->release(), 0u);
  EXPECT_EQ(PluginFactory::Current(), nullptr);
  EXPECT_EQ(context.counter.Refs(), 1u) << "the host context is released with the factory";
}

TEST_F(FactoryFixture, InstancesFindTheRunLoopThroughTheFactoryHostContext) {
  fakes::HostContext context(u"Host", /*offersRunLoop=*/true);
  factory->setHostContext(static_cast<IHostApplication*>(&context));
  auto plug = MakeTestPlug();
  // The plug gets no host here, yet it finds the run loop through the factory's context and
  // registers itself as the timer handler.
  ASSERT_EQ(plug->initialize(nullptr), kResultOk);
  EXPECT_TRUE(plug->TimerRegistered());
  EXPECT_EQ(context.timer, static_cast<Linux::ITimerHandler*>(plug.get()));
  plug->terminate();
  factory->setHostContext(nullptr);
  EXPECT_EQ(context.counter.Refs(), 1u);
}

} // namespace
