/*
 * Drives the built AAX library as a host would: the suite opens it once with dlopen, and each test
 * starts it through ACFStartup with host services whose assertion callback appends to the fixture,
 * then shuts it down through ACFShutdown, with XDG_DATA_HOME pointed at a fresh temporary folder.
 * The tests check the exported symbol set, the registered description, the component list and
 * class factories that registration enables, and a parameters effect and GUI made through those
 * factories, which pass state as a chunk, render one block and hold off ACFCanUnloadNow while
 * alive.
 */
#include "entries/DynamicSymbols.h"
#include "entries/aax/ACFExports.h"
#include "framework/PluginConfig.h"
#include "framework/aax/AAXEffectGUI.h"
#include "framework/aax/AAX_CIPlugParameters.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Loads the built AAX deliverable and drives it through its exported entries
// the way an AAX host does: register, find the factories, create the effect
// and its GUI, and talk to them through their interfaces.

namespace {

// Registration, component listing and factory lookup must all report this identifier; the factory
// rejects any other.
constexpr const char* kEffectID = "com.marlowtone.aax.VANTOnogpu";
constexpr int kNumParams = 34;
// Parameter IDs go to the effect as the decimal text of these indices, e.g. "22".
constexpr int kParamFilterSlope = 8;
constexpr int kParamOutputVolume = 22;

std::string LibraryPath() {
  return std::string(VANTO_OUT_DIR) + "/VANTOnogpu-aax.so";
}

class AAXEntryTest : public ::testing::Test {
protected:
  // RTLD_NOW resolves every symbol at load, so an unresolved import fails here rather than on
  // first call; RTLD_LOCAL keeps the library's symbols from resolving later loads. SetUp checks
  // the handle again so each test stops when the load failed.
  static void SetUpTestSuite() {
    library = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
  }
  static void TearDownTestSuite() {
    if (library) dlclose(library);
    library = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(library, nullptr);
    // The fixture is the context, so RecordAssertion can cast it back and reach this test's
    // assertions.
    const AAXHostServices services{this, &RecordAssertion};
    ASSERT_EQ(Entry<ACFStartupFunc>("ACFStartup")(&services), AAX_SUCCESS);
  }
  void TearDown() override { Entry<ACFShutdownFunc>("ACFShutdown")(); }

  template <typename Func> static Func Entry(const char* name) {
    return reinterpret_cast<Func>(dlsym(library, name));
  }
  static void RecordAssertion(void* context, const char* condition) {
    static_cast<AAXEntryTest*>(context)->assertions.emplace_back(condition);
  }
  // EXPECT rather than ASSERT, since a fatal assertion needs a void function; callers assert on
  // the returned pointer, which stays null on failure.
  const AAXCollection* Register() {
    const AAXCollection* collection = nullptr;
    EXPECT_EQ(Entry<ACFRegisterPluginFunc>("ACFRegisterPlugin")(&collection), AAX_SUCCESS);
    return collection;
  }
  static AAXProcEntry Factory(int32_t procedureNumber) {
    AAXProcEntry entry;
    EXPECT_EQ(
        Entry<ACFGetClassFactoryFunc>("ACFGetClassFactory")(kEffectID, procedureNumber, &entry),
        AAX_SUCCESS);
    return entry;
  }
  static AAXResult CanUnloadNow() { return Entry<ACFCanUnloadNowFunc>("ACFCanUnloadNow")(); }

  static inline void* library = nullptr;
  // Declared before xdg because members are built in declaration order, so the folder exists when
  // xdg is built from its path.
  ScopedTempFolder dataHome;
  ScopedEnvVar xdg{"XDG_DATA_HOME", dataHome.str()};
  std::vector<std::string> assertions;
};

// Turns a four-character code into text with the most significant byte first, e.g. 0x41424344
// gives "ABCD".
std::string FourChars(int32_t code) {
  const auto u = static_cast<uint32_t>(code);
  return {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
          static_cast<char>(u)};
}

TEST_F(AAXEntryTest, ExportsTheSevenEntriesAndNothingElse) {
  const std::set<std::string> expected = {
      "ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory", "ACFCanUnloadNow",
      "ACFStartup",        "ACFShutdown",          "ACFGetSDKVersion"};
  // Equality with the file's defined dynamic symbols means nothing else is exported; dlsym then
  // confirms each resolves in the loaded library.
  EXPECT_EQ(DefinedDynamicSymbols(LibraryPath()), expected);
  for (const std::string& name : expected) EXPECT_NE(dlsym(library, name.c_str()), nullptr);
}

TEST_F(AAXEntryTest, RegistrationDescribesOneEffectWithFiveSideChainConfigurations) {
  const AAXCollection* collection = Register();
  ASSERT_NE(collection, nullptr);
  ASSERT_EQ(collection->EffectCount(), 1);
  EXPECT_STREQ(collection->EffectIdentifier(0), kEffectID);
  EXPECT_STREQ(collection->ManufacturerName(), "Marlowtone");
  EXPECT_EQ(collection->PackageVersion(), 0x00020707u);
  const AAXEffectDescriptor& effect = *collection->Effect(0);
  EXPECT_STREQ(effect.Name(0), "VANTOnogpu");
  EXPECT_EQ(effect.Category(0), 512u);

  const uint32_t outputStems[5] = {0x00000001, 0x00010002, 0x00040004, 0x00060006, 0x000C0008};
  ASSERT_EQ(effect.ConfigurationCount(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    const AAXConfigurationRecord& c = *effect.Configuration(i);
    // Configuration i carries type IDs whose fourth character is the digit i + 1, so they run 1 to
    // 5 in order.
    EXPECT_EQ(FourChars(c.nativeTypeID), "IEF" + std::to_string(i + 1));
    EXPECT_EQ(FourChars(c.audioSuiteTypeID), "IEA" + std::to_string(i + 1));
    // Only the first configuration has a different input format, while each has its own output
    // format.
    EXPECT_EQ(c.inputStemFormat, i == 0 ? 0x00000001u : 0x00010002u);
    EXPECT_EQ(c.outputStemFormat, outputStems[i]);
    EXPECT_TRUE(c.sideChainInput);
    EXPECT_EQ(FourChars(c.manufacturerID), "MTWQ");
    EXPECT_EQ(FourChars(c.productID), "MT74");
  }
  EXPECT_TRUE(assertions.empty());
  EXPECT_EQ(Entry<ACFRegisterPluginFunc>("ACFRegisterPlugin")(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(AAXEntryTest, ComponentsAndFactoriesComeFromTheRegisteredDescription) {
  auto components = Entry<ACFRegisterComponentFunc>("ACFRegisterComponent");
  auto factory = Entry<ACFGetClassFactoryFunc>("ACFGetClassFactory");
  const char* id = nullptr;
  int32_t proc = -1;
  AAXProcEntry entry;
  // Before registration in this test both entries refuse with not registered.
  EXPECT_EQ(components(0, &id, &proc), AAX_ERROR_NOT_REGISTERED);
  EXPECT_EQ(factory(kEffectID, kAAXProcEffectParameters, &entry), AAX_ERROR_NOT_REGISTERED);

  ASSERT_NE(Register(), nullptr);
  std::vector<std::pair<std::string, int32_t>> listed;
  // Lists components from index 0 until the first failure; exactly two are expected, parameters
  // then GUI, for the one effect.
  for (int32_t i = 0; components(i, &id, &proc) == AAX_SUCCESS; ++i) listed.emplace_back(id, proc);
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, int32_t>>{
                        {kEffectID, kAAXProcEffectParameters}, {kEffectID, kAAXProcEffectGUI}}));
  EXPECT_EQ(components(2, &id, &proc), AAX_ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(components(-1, &id, &proc), AAX_ERROR_NO_MORE_ITEMS);

  ASSERT_EQ(factory(kEffectID, kAAXProcEffectParameters, &entry), AAX_SUCCESS);
  EXPECT_NE(entry.createEffectParameters, nullptr);
  // The call fills the whole entry, leaving the GUI creator null for the parameters procedure.
  EXPECT_EQ(entry.createEffectGUI, nullptr);
  ASSERT_EQ(factory(kEffectID, kAAXProcEffectGUI, &entry), AAX_SUCCESS);
  EXPECT_NE(entry.createEffectGUI, nullptr);
  EXPECT_EQ(factory(kEffectID, 2, &entry), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(factory("com.marlowtone.aax.Other", 0, &entry), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(factory(kEffectID, 0, nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(AAXEntryTest, TheEffectCreatedThroughItsFactoryCarriesItsStateBetweenInstances) {
  ASSERT_NE(Register(), nullptr);
  ASSERT_EQ(CanUnloadNow(), AAX_SUCCESS);
  const AAXProcEntry createEffect = Factory(kAAXProcEffectParameters);
  const AAXProcEntry createGUI = Factory(kAAXProcEffectGUI);
  ASSERT_NE(createEffect.createEffectParameters, nullptr);
  ASSERT_NE(createGUI.createEffectGUI, nullptr);

  std::unique_ptr<AAX_CIPlugParameters> source(createEffect.createEffectParameters());
  std::unique_ptr<AAX_CIPlugParameters> target(createEffect.createEffectParameters());
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  std::unique_ptr<AAXEffectGUI> gui(createGUI.createEffectGUI());
  // Any live instance keeps ACFCanUnloadNow from succeeding, where it succeeded before any was
  // made.
  EXPECT_EQ(CanUnloadNow(), AAX_RESULT_FALSE);
  const AAXHostContext host{44100.0, 512};
  ASSERT_EQ(source->EffectInit(host), AAX_SUCCESS);
  ASSERT_EQ(target->EffectInit(host), AAX_SUCCESS);
  // The GUI is bound to target, so the ParameterUpdated call below concerns the target's volume.
  ASSERT_EQ(gui->Initialize(target.get()), AAX_SUCCESS);

  int32_t count = 0;
  ASSERT_EQ(source->GetNumberOfParameters(&count), AAX_SUCCESS);
  // The effect exposes one parameter more than the plug-in has; the comparison below covers only
  // the plug-in's.
  EXPECT_EQ(count, kNumParams + 1);

  const std::string volume = std::to_string(kParamOutputVolume);
  const std::string slope = std::to_string(kParamFilterSlope);
  ASSERT_EQ(source->UpdateParameterNormalizedValue(volume.c_str(), 0.25), AAX_SUCCESS);
  ASSERT_EQ(source->UpdateParameterNormalizedValue(slope.c_str(), 1.0), AAX_SUCCESS);

  int32_t chunkID = 0;
  // Exactly one chunk, at index 0, whose ID matches the configurations' product ID; index 1 and
  // the manufacturer ID are both rejected.
  ASSERT_EQ(source->GetChunkIDFromIndex(0, &chunkID), AAX_SUCCESS);
  EXPECT_EQ(FourChars(chunkID), "MT74");
  EXPECT_EQ(source->GetChunkIDFromIndex(1, &chunkID), AAX_ERROR_INVALID_CHUNK_INDEX);
  uint32_t size = 0;
  EXPECT_EQ(source->GetChunkSize(FourCharCode("MTWQ"), &size), AAX_ERROR_INVALID_CHUNK_ID);
  ASSERT_EQ(source->GetChunkSize(FourCharCode("MT74"), &size), AAX_SUCCESS);
  std::vector<char> bytes(size);
  // size is first the capacity from GetChunkSize; GetChunk may rewrite it through its last
  // argument, and SetChunk passes that value.
  ASSERT_EQ(source->GetChunk(FourCharCode("MT74"), bytes.data(), size, &size), AAX_SUCCESS);
  ASSERT_EQ(target->SetChunk(FourCharCode("MT74"), bytes.data(), size), AAX_SUCCESS);

  // Every plug-in parameter, not only the two changed, must arrive in target with the same
  // normalized value.
  for (int p = 0; p < kNumParams; ++p) {
    const std::string id = std::to_string(p);
    double sent = -1.0, received = -2.0;
    ASSERT_EQ(source->GetParameterNormalizedValue(id.c_str(), &sent), AAX_SUCCESS);
    ASSERT_EQ(target->GetParameterNormalizedValue(id.c_str(), &received), AAX_SUCCESS);
    EXPECT_NEAR(received, sent, 1e-9) << p;
  }
  double received = 0.0;
  target->GetParameterNormalizedValue(volume.c_str(), &received);
  EXPECT_NEAR(received, 0.25, 1e-9);
  int32_t changes = 0;
  ASSERT_EQ(target->GetNumberOfChanges(&changes), AAX_SUCCESS);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(gui->ParameterUpdated(volume.c_str()), AAX_SUCCESS);

  // One block with a stereo input, a mono side chain and two outputs.
  std::vector<float> left(128, 0.5f), right(128, -0.5f), side(128, 0.0f);
  // Outputs are prefilled with 7.0f so any sample the render leaves unwritten shows up; only the
  // left output is checked.
  std::vector<float> outLeft(128, 7.0f), outRight(128, 7.0f);
  float* inputs[2] = {left.data(), right.data()};
  float* outputs[2] = {outLeft.data(), outRight.data()};
  ASSERT_EQ(source->RenderAudio(inputs, 2, side.data(), outputs, 2, 128), AAX_SUCCESS);
  EXPECT_TRUE(std::none_of(outLeft.begin(), outLeft.end(), [](float s) { return s == 7.0f; }));
  EXPECT_TRUE(
      std::all_of(outLeft.begin(), outLeft.end(), [](float s) { return std::isfinite(s); }));

  // Releasing the GUI and source still leaves target alive, so unloading is refused until target
  // is released too.
  gui.reset();
  source.reset();
  EXPECT_EQ(CanUnloadNow(), AAX_RESULT_FALSE);
  target.reset();
  EXPECT_EQ(CanUnloadNow(), AAX_SUCCESS);
}

TEST_F(AAXEntryTest, ReportsTheInterfaceVersion) {
  auto version = Entry<ACFGetSDKVersionFunc>("ACFGetSDKVersion");
  uint64_t value = 0;
  ASSERT_EQ(version(&value), AAX_SUCCESS);
  // Any nonzero version passes; a null out pointer is refused.
  EXPECT_NE(value, 0u);
  EXPECT_EQ(version(nullptr), AAX_ERROR_NULL_OBJECT);
}

} // namespace
