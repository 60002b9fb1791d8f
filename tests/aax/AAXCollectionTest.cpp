/*
 * Tests the AAX registration building blocks on their own: the table from channel count to stem
 * format, the checks a descriptor applies to configurations and callbacks, the checks a collection
 * applies before adding an effect, and how assertion reports reach the host. Each test builds its
 * descriptors and records directly, without any plug-in.
 */
#include "framework/aax/AAXCollection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// These factories return null. Only their types and addresses matter, because the tests register
// them but never call them.
AAX_CIPlugParameters* NoParameters() {
  return nullptr;
}
AAXEffectGUI* NoGUI() {
  return nullptr;
}

// Records built with different n differ only in their two type IDs, so ValidRecord(1) and
// ValidRecord(2) can share one descriptor, while any two records with the same n clash.
AAXConfigurationRecord ValidRecord(int n) {
  AAXConfigurationRecord record;
  record.inputStemFormat = AAXStemFormatForChannels(2);
  record.outputStemFormat = AAXStemFormatForChannels(2);
  record.manufacturerID = 0x4D545751;
  record.productID = 0x4D543734;
  record.nativeTypeID = 0x49454630 + n;
  record.audioSuiteTypeID = 0x49454130 + n;
  return record;
}

TEST(AAXStemFormat, ChannelCountsOneToEightHaveFormatsOthersNone) {
  const uint32_t expected[] = {AAX_eStemFormat_None, 0x00000001,          0x00010002, 0x00020003,
                               0x00040004,           0x00050005,          0x00060006, 0x00080007,
                               0x000C0008,           AAX_eStemFormat_None};
  // Counts 0 and 9 fall outside the table and give the none format, as the negative count below
  // does.
  for (int channels = 0; channels <= 9; ++channels)
    EXPECT_EQ(AAXStemFormatForChannels(channels), expected[channels]) << channels;
  EXPECT_EQ(AAXStemFormatForChannels(-1), AAX_eStemFormat_None);
  EXPECT_EQ(AAX_eStemFormat_None, 0xFF9C0000u);
}

TEST(AAXEffectDescriptor, RefusesConfigurationsAHostCouldNotUse) {
  struct Case {
    const char* what;
    std::function<void(AAXConfigurationRecord&)> change;
    AAXResult expected;
  };
  const Case cases[] = {
      {"no input stem", [](auto& r) { r.inputStemFormat = AAX_eStemFormat_None; },
       AAX_ERROR_INVALID_ARGUMENT},
      {"no output stem", [](auto& r) { r.outputStemFormat = AAX_eStemFormat_None; },
       AAX_ERROR_INVALID_ARGUMENT},
      {"no native type", [](auto& r) { r.nativeTypeID = 0; }, AAX_ERROR_INVALID_ARGUMENT},
      {"no offline type", [](auto& r) { r.audioSuiteTypeID = 0; }, AAX_ERROR_INVALID_ARGUMENT},
      {"native type taken", [](auto& r) { r.nativeTypeID = ValidRecord(1).nativeTypeID; },
       AAX_ERROR_DUPLICATE},
      {"offline type taken", [](auto& r) { r.audioSuiteTypeID = ValidRecord(1).audioSuiteTypeID; },
       AAX_ERROR_DUPLICATE},
      {"other maker", [](auto& r) { r.manufacturerID += 1; }, AAX_ERROR_INVALID_ARGUMENT},
      {"other product", [](auto& r) { r.productID += 1; }, AAX_ERROR_INVALID_ARGUMENT},
      {"valid", [](auto&) {}, AAX_SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AAXEffectDescriptor descriptor;
    // Each case uses a fresh descriptor that holds record 1 first, so the changed record 2 is
    // judged against an existing configuration: its type IDs must be new, and its maker and
    // product IDs must match.
    ASSERT_EQ(RegisterAAXConfiguration(&descriptor, ValidRecord(1)), AAX_SUCCESS);
    AAXConfigurationRecord record = ValidRecord(2);
    c.change(record);
    EXPECT_EQ(RegisterAAXConfiguration(&descriptor, record), c.expected);
    // A refused record must not be stored, so the count stays at 1.
    EXPECT_EQ(descriptor.ConfigurationCount(), c.expected == AAX_SUCCESS ? 2 : 1);
  }
  EXPECT_EQ(RegisterAAXConfiguration(nullptr, ValidRecord(1)), AAX_ERROR_NULL_OBJECT);
}

TEST(AAXEffectDescriptor, EachProcedureNumberTakesOneCallbackOfItsKind) {
  AAXEffectDescriptor descriptor;
  // The cast selects the parameters-factory overload for a null pointer. The calls below then pair
  // each factory type with the wrong procedure number, register each factory once, and try a
  // second parameters factory.
  EXPECT_EQ(descriptor.AddProcPtr(static_cast<AAXEffectParametersFactory>(nullptr),
                                  kAAXProcEffectParameters),
            AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(descriptor.AddProcPtr(&NoParameters, kAAXProcEffectGUI), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(descriptor.AddProcPtr(&NoGUI, kAAXProcEffectParameters), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(descriptor.AddProcPtr(&NoParameters, kAAXProcEffectParameters), AAX_SUCCESS);
  EXPECT_EQ(descriptor.AddProcPtr(&NoParameters, kAAXProcEffectParameters), AAX_ERROR_DUPLICATE);
  EXPECT_EQ(descriptor.AddProcPtr(&NoGUI, kAAXProcEffectGUI), AAX_SUCCESS);
  ASSERT_EQ(descriptor.ProcCount(), 2);
  EXPECT_EQ(descriptor.FindProc(kAAXProcEffectParameters)->createEffectParameters, &NoParameters);
  EXPECT_EQ(descriptor.FindProc(kAAXProcEffectGUI)->createEffectGUI, &NoGUI);
  // Only the two registered procedure numbers can be found.
  EXPECT_EQ(descriptor.FindProc(2), nullptr);

  // An empty name and category 0 are both refused, and the name and category lists stay empty.
  EXPECT_EQ(descriptor.AddName(""), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(descriptor.AddCategory(0), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(descriptor.NameCount(), 0);
  EXPECT_EQ(descriptor.CategoryCount(), 0);
}

TEST(AAXCollection, AddsOnlyCompleteEffectsItMadeUnderNewIdentifiers) {
  AAXCollection collection;
  AAXEffectDescriptor* complete = collection.NewDescriptor();
  ASSERT_EQ(complete->AddConfiguration(ValidRecord(1)), AAX_SUCCESS);
  // The complete descriptor registers no GUI procedure, so a configuration and a parameters
  // factory are all the collection requires.
  ASSERT_EQ(complete->AddProcPtr(&NoParameters, kAAXProcEffectParameters), AAX_SUCCESS);
  AAXEffectDescriptor* noConfiguration = collection.NewDescriptor();
  ASSERT_EQ(noConfiguration->AddProcPtr(&NoParameters, kAAXProcEffectParameters), AAX_SUCCESS);
  AAXEffectDescriptor* noFactory = collection.NewDescriptor();
  ASSERT_EQ(noFactory->AddConfiguration(ValidRecord(1)), AAX_SUCCESS);
  // This descriptor is complete like the first one but was not made by this collection, so the
  // collection refuses it.
  AAXEffectDescriptor foreign;
  ASSERT_EQ(foreign.AddConfiguration(ValidRecord(1)), AAX_SUCCESS);
  ASSERT_EQ(foreign.AddProcPtr(&NoParameters, kAAXProcEffectParameters), AAX_SUCCESS);

  EXPECT_EQ(collection.AddEffect("a.b", nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(collection.AddEffect("", complete), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(collection.AddEffect("a.b", noConfiguration), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(collection.AddEffect("a.b", noFactory), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(collection.AddEffect("a.b", &foreign), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(collection.EffectCount(), 0);
  EXPECT_EQ(collection.AddEffect("a.b", complete), AAX_SUCCESS);
  // Adding the same descriptor under the same identifier again is a duplicate and still leaves one
  // effect.
  EXPECT_EQ(collection.AddEffect("a.b", complete), AAX_ERROR_DUPLICATE);
  ASSERT_EQ(collection.EffectCount(), 1);
  EXPECT_EQ(collection.FindEffect("a.b"), complete);
  EXPECT_EQ(collection.FindEffect("a.c"), nullptr);
}

TEST(AAXCollection, AssertionReportsReachTheHostOnlyWhenItGaveAService) {
  std::vector<std::string> reports;
  // The service carries the report list as its context; the callback casts it back and stores each
  // condition.
  const AAXHostServices services{&reports, [](void* context, const char* condition) {
                                   static_cast<std::vector<std::string>*>(context)->emplace_back(
                                       condition);
                                 }};
  AAXCollection withHost(&services);
  ASSERT_NE(withHost.HostServices(), nullptr);
  withHost.ReportAssertionFailure("x == y");
  EXPECT_EQ(reports, std::vector<std::string>{"x == y"});

  AAXCollection withoutHost;
  EXPECT_EQ(withoutHost.HostServices(), nullptr);
  withoutHost.ReportAssertionFailure("x == y"); // nowhere to go, and no crash

  // A service without a callback drops the report, so the list still holds only the first one.
  const AAXHostServices noCallback{&reports, nullptr};
  AAXCollection withEmptyService(&noCallback);
  withEmptyService.ReportAssertionFailure("x == y");
  EXPECT_EQ(reports.size(), 1u);
}

} // namespace
