// The VST 3 module as a Windows host sees it, checked against COM's layout as
// written out here from the interface's published numbers, not from the
// plug-in's own declarations: each identifier's 16 bytes in GUID order (the
// first word least significant byte first, the second word as two 16-bit
// halves each least significant byte first, the last two words most
// significant byte first) and COM's result codes.

#include "WindowsModule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using Bytes = uint8_t[16];

// Identifiers as a Windows host passes them.
constexpr Bytes kFUnknown = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr Bytes kIPluginFactory = {0x1C, 0x81, 0x4D, 0x7A, 0x11, 0x52, 0x1F, 0x4A,
                                   0xAE, 0xD9, 0xD2, 0xEE, 0x0B, 0x43, 0xBF, 0x9F};
constexpr Bytes kIPluginFactory2 = {0x50, 0xB6, 0x07, 0x00, 0x4B, 0xF2, 0x0B, 0x4C,
                                    0xA4, 0x64, 0xED, 0xB9, 0xF0, 0x0B, 0x2A, 0xBB};
constexpr Bytes kIPluginBase = {0xDB, 0x8D, 0x88, 0x22, 0x6E, 0x15, 0xAE, 0x45,
                                0x83, 0x58, 0xB3, 0x48, 0x08, 0x19, 0x06, 0x25};
constexpr Bytes kIComponent = {0x31, 0xFF, 0x31, 0xE8, 0xD5, 0xF2, 0x01, 0x43,
                               0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
constexpr Bytes kIAudioProcessor = {0x99, 0x3F, 0x04, 0x42, 0xDA, 0xB7, 0x3C, 0x45,
                                    0xA5, 0x69, 0xE7, 0x9D, 0x9A, 0xAE, 0xC3, 0x3D};
constexpr Bytes kIEditController = {0xE3, 0xBB, 0xD7, 0xDC, 0x42, 0x77, 0x8D, 0x44,
                                    0xA8, 0x74, 0xAA, 0xCC, 0x97, 0x9C, 0x75, 0x9E};
// The same identifiers in the Linux order (every word most significant byte
// first), which a Windows host never sends.
constexpr Bytes kIPluginFactoryLinuxOrder = {0x7A, 0x4D, 0x81, 0x1C, 0x52, 0x11, 0x4A, 0x1F,
                                             0xAE, 0xD9, 0xD2, 0xEE, 0x0B, 0x43, 0xBF, 0x9F};
constexpr Bytes kIComponentLinuxOrder = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                         0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
// The plug-in's class as the factory must describe it.
constexpr Bytes kPluginClass = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                'M',  'T',  'W',  'Q',  'M',  'T',  '7',  '4'};

// COM's result codes.
constexpr int32_t kOk = 0;
constexpr int32_t kFalse = 1;
constexpr int32_t kNoInterface = static_cast<int32_t>(0x80004002);
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057);
constexpr int32_t kNotImplemented = static_cast<int32_t>(0x80004001);

// An interface pointer points at its function table; slot n is called with the
// pointer as the first argument (x64 has one calling convention).
template <typename Function> Function Slot(void* object, int slot) {
  return reinterpret_cast<Function>((*static_cast<void***>(object))[slot]);
}

using QueryFunc = int32_t (*)(void*, const uint8_t*, void**);
using ReleaseFunc = uint32_t (*)(void*);

int32_t Query(void* object, const Bytes& iid, void** result) {
  return Slot<QueryFunc>(object, 0)(object, iid, result);
}

void Release(void* object) {
  Slot<ReleaseFunc>(object, 2)(object);
}

// PClassInfo: identifier, cardinality, category[32], name[64].
struct ClassInfo {
  uint8_t cid[16];
  int32_t cardinality;
  char category[32];
  char name[64];
};

class Vst3ComLayout : public ::testing::Test {
protected:
  void SetUp() override {
    auto initDll = module.Export<bool (*)()>("InitDll");
    auto getFactory = module.Export<void* (*)()>("GetPluginFactory");
    ASSERT_NE(initDll, nullptr);
    ASSERT_NE(getFactory, nullptr);
    ASSERT_TRUE(initDll());
    factory = getFactory();
    ASSERT_NE(factory, nullptr);
  }
  void TearDown() override {
    if (factory) Release(factory);
    if (auto exitDll = module.Export<bool (*)()>("ExitDll")) {
      EXPECT_TRUE(exitDll());
    }
  }

  // A new instance through the factory, asked for IComponent.
  void* CreateComponent() {
    using CreateFunc = int32_t (*)(void*, const uint8_t*, const uint8_t*, void**);
    void* component = nullptr;
    EXPECT_EQ(Slot<CreateFunc>(factory, 6)(factory, kPluginClass, kIComponent, &component), kOk);
    return component;
  }

  WindowsModule module{"/VANTOnogpu.vst3/Contents/x86_64-win/VANTOnogpu.vst3"};
  void* factory = nullptr;
};

TEST_F(Vst3ComLayout, TheFactoryAnswersIdentifiersInGuidOrderOnly) {
  const struct {
    const char* name;
    const uint8_t* iid;
    int32_t result;
  } cases[] = {
      {"FUnknown", kFUnknown, kOk},
      {"IPluginFactory", kIPluginFactory, kOk},
      {"IPluginFactory2", kIPluginFactory2, kOk},
      {"IPluginFactory in the Linux order", kIPluginFactoryLinuxOrder, kNoInterface},
      {"IComponent (not the factory's)", kIComponent, kNoInterface},
  };
  for (const auto& c : cases) {
    void* result = reinterpret_cast<void*>(1);
    EXPECT_EQ(Query(factory, *reinterpret_cast<const Bytes*>(c.iid), &result), c.result) << c.name;
    if (c.result == kOk) {
      EXPECT_EQ(result, factory) << c.name;
      Release(result);
    } else {
      EXPECT_EQ(result, nullptr) << c.name;
    }
  }
  EXPECT_EQ(Query(factory, kFUnknown, nullptr), kInvalidArgument);
}

TEST_F(Vst3ComLayout, TheClassRecordCarriesTheClassIdentifierBytes) {
  using CountFunc = int32_t (*)(void*);
  using InfoFunc = int32_t (*)(void*, int32_t, ClassInfo*);
  ASSERT_EQ(Slot<CountFunc>(factory, 4)(factory), 1);
  ClassInfo info{};
  ASSERT_EQ(Slot<InfoFunc>(factory, 5)(factory, 0, &info), kOk);
  EXPECT_EQ(std::memcmp(info.cid, kPluginClass, 16), 0);
  EXPECT_STREQ(info.category, "Audio Module Class");
  EXPECT_STREQ(info.name, "VANTOnogpu");
  EXPECT_EQ(Slot<InfoFunc>(factory, 5)(factory, 1, &info), kInvalidArgument);

  // A class or an interface it does not know, named in the Linux order.
  using CreateFunc = int32_t (*)(void*, const uint8_t*, const uint8_t*, void**);
  void* instance = nullptr;
  EXPECT_NE(Slot<CreateFunc>(factory, 6)(factory, kPluginClass, kIComponentLinuxOrder, &instance),
            kOk);
  EXPECT_EQ(instance, nullptr);
}

TEST_F(Vst3ComLayout, TheInstanceAnswersItsInterfacesAndCodes) {
  void* component = CreateComponent();
  ASSERT_NE(component, nullptr);
  for (const auto* iid : {&kFUnknown, &kIPluginBase, &kIAudioProcessor, &kIEditController}) {
    void* other = nullptr;
    EXPECT_EQ(Query(component, *iid, &other), kOk);
    ASSERT_NE(other, nullptr);
    Release(other);
  }
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(Query(component, kIComponentLinuxOrder, &none), kNoInterface);
  EXPECT_EQ(none, nullptr);

  // IComponent: 3 initialize, 5 getControllerClassId, 8 getBusInfo.
  using InitializeFunc = int32_t (*)(void*, void*);
  using ControllerIdFunc = int32_t (*)(void*, uint8_t*);
  using BusInfoFunc = int32_t (*)(void*, int32_t, int32_t, int32_t, void*);
  EXPECT_EQ(Slot<InitializeFunc>(component, 3)(component, nullptr), kOk);
  EXPECT_EQ(Slot<InitializeFunc>(component, 3)(component, nullptr), kFalse);
  uint8_t controllerId[16] = {};
  EXPECT_EQ(Slot<ControllerIdFunc>(component, 5)(component, controllerId), kNotImplemented);
  alignas(8) uint8_t busInfo[276] = {};
  EXPECT_EQ(Slot<BusInfoFunc>(component, 8)(component, 0, 0, 99, busInfo), kInvalidArgument);

  // IEditController 17 createView: the editor's view, which takes a parent
  // HWND only (IPlugView 3 isPlatformTypeSupported); no view of another name.
  void* controller = nullptr;
  ASSERT_EQ(Query(component, kIEditController, &controller), kOk);
  using CreateViewFunc = void* (*)(void*, const char*);
  EXPECT_EQ(Slot<CreateViewFunc>(controller, 17)(controller, "other"), nullptr);
  void* view = Slot<CreateViewFunc>(controller, 17)(controller, "editor");
  ASSERT_NE(view, nullptr);
  using PlatformTypeFunc = int32_t (*)(void*, const char*);
  EXPECT_EQ(Slot<PlatformTypeFunc>(view, 3)(view, "HWND"), kOk);
  EXPECT_EQ(Slot<PlatformTypeFunc>(view, 3)(view, "X11EmbedWindowID"), kFalse);
  Release(view);
  Release(controller);

  using TerminateFunc = int32_t (*)(void*);
  EXPECT_EQ(Slot<TerminateFunc>(component, 4)(component), kOk);
  Release(component);
}

} // namespace
