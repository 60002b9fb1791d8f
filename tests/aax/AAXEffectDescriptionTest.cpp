/*
 * Tests that the effect description registers the plug-in with an AAX collection as the channel-IO
 * text and the plug-in name decide, and that failures along the way reach the host's assertion
 * service. The tests describe into a real collection or into subclasses whose add-effect or
 * new-descriptor call fails. They compare every configuration record against a table of stem
 * formats and four-character type IDs. An empty list of recorded assertions stands for a
 * description in which no step failed.
 */
#include "core/AAXEffectDescription.h"
#include "aax/AAXTestPlugin.h"
#include "core/PluginConfiguration.h"
#include "framework/aax/AAXEffectGUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An assertion service that keeps every report.
struct RecordedAssertions {
  // A plain function, so it fits the service's callback type. The context is the
  // RecordedAssertions that Services handed out, so that object must outlive every collection
  // using the service; each test ensures this by declaring it first.
  static void Record(void* context, const char* condition) {
    static_cast<RecordedAssertions*>(context)->conditions.emplace_back(condition);
  }
  AAXHostServices Services() { return AAXHostServices{this, &Record}; }
  std::vector<std::string> conditions;
};

struct ExpectedConfiguration {
  uint32_t inputStem;
  uint32_t outputStem;
  // Four characters plus the terminator, compared against the strings FourChars builds.
  const char native[5];
  const char audioSuite[5];
};

std::string FourChars(int32_t code) {
  // The highest byte becomes the first character, which is the order in which the expected codes
  // are written.
  const auto u = static_cast<uint32_t>(code);
  return {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
          static_cast<char>(u)};
}

void ExpectConfigurations(const AAXEffectDescriptor& effect,
                          const std::vector<ExpectedConfiguration>& expected, bool sideChain) {
  // The count is asserted first so the loop never indexes past the descriptor's configurations.
  ASSERT_EQ(effect.ConfigurationCount(), static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const AAXConfigurationRecord& c = *effect.Configuration(static_cast<int32_t>(i));
    EXPECT_EQ(c.inputStemFormat, expected[i].inputStem);
    EXPECT_EQ(c.outputStemFormat, expected[i].outputStem);
    EXPECT_EQ(FourChars(c.nativeTypeID), expected[i].native);
    EXPECT_EQ(FourChars(c.audioSuiteTypeID), expected[i].audioSuite);
    EXPECT_EQ(c.sideChainInput, sideChain);
    // The fields from here on are the same in every configuration; only the stems, the two type
    // IDs and the side-chain flag vary.
    EXPECT_EQ(FourChars(c.manufacturerID), "MTWQ");
    EXPECT_EQ(FourChars(c.productID), "MT74");
    EXPECT_TRUE(c.canBypass);
    EXPECT_TRUE(c.transportNode);
    EXPECT_FALSE(c.midiInputNode);
    EXPECT_FALSE(c.midiOutputNode);
    EXPECT_FALSE(c.globalMidiNode);
    EXPECT_EQ(c.latency, 0);
    EXPECT_EQ(c.hybridInputStemFormat, AAX_eStemFormat_None);
    EXPECT_EQ(c.hybridOutputStemFormat, AAX_eStemFormat_None);
  }
}

PluginConfig ConfigWithChannelIO(const char* text) {
  // This is the default configuration with only the channel-IO text replaced, so each case changes
  // nothing else.
  PluginConfig config = MakePluginConfig();
  config.channelIOStr = text;
  return config;
}

TEST(DescribeAAXEffect, RegistersTheEffectWithFiveSideChainConfigurations) {
  RecordedAssertions assertions;
  const AAXHostServices services = assertions.Services();
  AAXCollection collection(&services);
  // The default configuration gives one effect with five configurations, all taking a side chain.
  ASSERT_EQ(DescribeAAXEffect(&collection), AAX_SUCCESS);

  ASSERT_EQ(collection.EffectCount(), 1);
  EXPECT_STREQ(collection.EffectIdentifier(0), kAAXEffectIdentifier);
  const AAXEffectDescriptor& effect = *collection.Effect(0);
  ASSERT_EQ(effect.NameCount(), 1);
  EXPECT_STREQ(effect.Name(0), "VANTOnogpu");
  ASSERT_EQ(collection.PackageNameCount(), 1);
  EXPECT_STREQ(collection.PackageName(0), "VANTOnogpu");
  ASSERT_EQ(effect.CategoryCount(), 1);
  EXPECT_EQ(effect.Category(0), 512u);

  ExpectConfigurations(effect,
                       {{0x00000001, 0x00000001, "IEF1", "IEA1"},
                        {0x00010002, 0x00010002, "IEF2", "IEA2"},
                        {0x00010002, 0x00040004, "IEF3", "IEA3"},
                        {0x00010002, 0x00060006, "IEF4", "IEA4"},
                        {0x00010002, 0x000C0008, "IEF5", "IEA5"}},
                       true);

  ASSERT_EQ(effect.ProcCount(), 2);
  ASSERT_NE(effect.FindProc(kAAXProcEffectParameters), nullptr);
  EXPECT_EQ(effect.FindProc(kAAXProcEffectParameters)->createEffectParameters,
            &CreateAAXEffectParameters);
  ASSERT_NE(effect.FindProc(kAAXProcEffectGUI), nullptr);
  EXPECT_NE(effect.FindProc(kAAXProcEffectGUI)->createEffectGUI, nullptr);

  EXPECT_STREQ(collection.ManufacturerName(), "Marlowtone");
  EXPECT_EQ(collection.PackageVersion(), 0x00020707u);
  // No step reported a failure to the host.
  EXPECT_TRUE(assertions.conditions.empty());
}

TEST(DescribeAAXEffect, TheRegisteredCallbacksCreateTheInstanceAndItsGUI) {
  AAXTestFolder folder;
  AAXCollection collection;
  ASSERT_EQ(DescribeAAXEffect(&collection), AAX_SUCCESS);
  const AAXEffectDescriptor& effect = *collection.FindEffect(kAAXEffectIdentifier);

  std::unique_ptr<AAX_CIPlugParameters> parameters(
      effect.FindProc(kAAXProcEffectParameters)->createEffectParameters());
  // The parameters factory must create the plug-in class itself, and the GUI is then initialized
  // with that instance.
  auto* plug = dynamic_cast<VANTOnogpu*>(parameters.get());
  ASSERT_NE(plug, nullptr);

  // Both created objects are owned by unique pointers and freed at the end of the test.
  std::unique_ptr<AAXEffectGUI> gui(effect.FindProc(kAAXProcEffectGUI)->createEffectGUI());
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(gui->Initialize(parameters.get()), AAX_SUCCESS);
}

TEST(DescribeAAXEffect, TheChannelIOTextDecidesWhichConfigurationsRegister) {
  struct Case {
    const char* channelIO;
    bool sideChain;
    std::vector<ExpectedConfiguration> expected;
  };
  const Case cases[] = {
      // Every configuration has one input bus: all register, without side chain.
      {"1-1 1-2 2-2",
       false,
       {{0x00000001, 0x00000001, "IEF1", "IEA1"},
        {0x00000001, 0x00010002, "IEF2", "IEA2"},
        {0x00010002, 0x00010002, "IEF3", "IEA3"}}},
      // Mixed: only the two-bus configurations, numbered among themselves.
      {"1-1 2.1-2 1-2 2.1-4",
       true,
       {{0x00010002, 0x00010002, "IEF1", "IEA1"}, {0x00010002, 0x00040004, "IEF2", "IEA2"}}},
      // Three input buses are not two.
      {"2.1.1-2 1.2-1 2.1-6",
       true,
       {{0x00000001, 0x00000001, "IEF1", "IEA1"}, {0x00010002, 0x00060006, "IEF2", "IEA2"}}},
      // The tables end at five.
      {"1-1 1-2 1-3 1-4 1-5 1-6 1-7",
       false,
       {{0x00000001, 0x00000001, "IEF1", "IEA1"},
        {0x00000001, 0x00010002, "IEF2", "IEA2"},
        {0x00000001, 0x00020003, "IEF3", "IEA3"},
        {0x00000001, 0x00040004, "IEF4", "IEA4"},
        {0x00000001, 0x00050005, "IEF5", "IEA5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channelIO);
    RecordedAssertions assertions;
    const AAXHostServices services = assertions.Services();
    AAXCollection collection(&services);
    // In these cases the type IDs are numbered from 1 among the configurations that register, the
    // input stem follows the channel count of the first input bus, and the side-chain flag is set
    // when some configuration has two input buses.
    ASSERT_EQ(DescribeAAXEffect(&collection, ConfigWithChannelIO(c.channelIO)), AAX_SUCCESS);
    ASSERT_EQ(collection.EffectCount(), 1);
    ExpectConfigurations(*collection.Effect(0), c.expected, c.sideChain);
    EXPECT_TRUE(assertions.conditions.empty());
  }
}

TEST(DescribeAAXEffect, AFailingConfigurationIsReportedAndTheEffectIsNotAdded) {
  // Nine output channels have no stem format, so the descriptor refuses the
  // second configuration; the description goes on to the end.
  for (bool hostGaveServices : {true, false}) {
    SCOPED_TRACE(hostGaveServices);
    RecordedAssertions assertions;
    const AAXHostServices services = assertions.Services();
    AAXCollection collection(hostGaveServices ? &services : nullptr);
    EXPECT_NE(DescribeAAXEffect(&collection, ConfigWithChannelIO("2.1-2 2.1-9 2.1-4")),
              AAX_SUCCESS);
    // The refused configuration keeps the effect out of the collection, yet the manufacturer name
    // and the package version are still set.
    EXPECT_EQ(collection.EffectCount(), 0);
    EXPECT_STREQ(collection.ManufacturerName(), "Marlowtone");
    EXPECT_EQ(collection.PackageVersion(), 0x00020707u);
    if (hostGaveServices) {
      ASSERT_FALSE(assertions.conditions.empty());
      // Every report names the same condition. Without host services the same failure is still
      // returned, only unreported.
      for (const std::string& text : assertions.conditions) EXPECT_EQ(text, "err == AAX_SUCCESS");
    }
  }
}

// A collection whose add-effect call fails.
class RefusingCollection : public AAXCollection {
public:
  using AAXCollection::AAXCollection;
  // Refuses every add, so the description's own result can be checked against the add's error.
  AAXResult AddEffect(const char*, AAXEffectDescriptor*) override { return AAX_ERROR_DUPLICATE; }
};

TEST(DescribeAAXEffect, VersionAndManufacturerAreSetEvenWhenAddingTheEffectFails) {
  RecordedAssertions assertions;
  const AAXHostServices services = assertions.Services();
  RefusingCollection collection(&services);
  EXPECT_EQ(DescribeAAXEffect(&collection), AAX_ERROR_DUPLICATE);
  EXPECT_EQ(collection.EffectCount(), 0);
  EXPECT_STREQ(collection.ManufacturerName(), "Marlowtone");
  EXPECT_EQ(collection.PackageVersion(), 0x00020707u);
  // Every step before the add succeeded: one report, for the add.
  EXPECT_EQ(assertions.conditions, std::vector<std::string>{"err == AAX_SUCCESS"});
}

// A collection that gives no effect descriptor.
class EmptyCollection : public AAXCollection {
public:
  using AAXCollection::AAXCollection;
  // With no descriptor the description leaves the collection untouched: no package names, an empty
  // manufacturer, a zero version and no assertion report.
  AAXEffectDescriptor* NewDescriptor() override { return nullptr; }
};

TEST(DescribeAAXEffect, NoDescriptorGivesNullObjectAndRegistersNothing) {
  RecordedAssertions assertions;
  const AAXHostServices services = assertions.Services();
  EmptyCollection collection(&services);
  EXPECT_EQ(DescribeAAXEffect(&collection), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(collection.EffectCount(), 0);
  EXPECT_EQ(collection.PackageNameCount(), 0);
  EXPECT_STREQ(collection.ManufacturerName(), "");
  EXPECT_EQ(collection.PackageVersion(), 0u);
  EXPECT_TRUE(assertions.conditions.empty());
}

TEST(DescribeAAXEffect, NamesAreTheLinesOfThePluginNameUpToTheFirstEmptyOne) {
  PluginConfig config = MakePluginConfig();
  // The empty third line ends the name list, so the text after it is never registered.
  config.pluginName = "First\nSecond\n\nAfter a blank line";
  AAXCollection collection;
  ASSERT_EQ(DescribeAAXEffect(&collection, config), AAX_SUCCESS);
  const AAXEffectDescriptor& effect = *collection.Effect(0);
  ASSERT_EQ(effect.NameCount(), 2);
  EXPECT_STREQ(effect.Name(0), "First");
  EXPECT_STREQ(effect.Name(1), "Second");
  // The package names follow the same lines as the effect names.
  ASSERT_EQ(collection.PackageNameCount(), 2);
  EXPECT_STREQ(collection.PackageName(1), "Second");
}

} // namespace
