/*
 * Builds the AAX description of the effect. It gets a descriptor from the collection and adds the
 * name lines, the category, the channel configurations and the two factory callbacks to it, then
 * adds the descriptor to the collection as the effect. The parsed channel configurations become
 * configuration records, each with type identifiers taken by its position, capped at five. Failure
 * codes are OR-ed into one result, assertion failures are reported as they appear, and the
 * manufacturer name and package version are set on the collection whatever happened.
 */
#if defined(VANTO_BUILD_AAX)

#include "core/AAXEffectDescription.h"

#include "core/BuildConfig.h"
#include "core/PluginConfiguration.h"
#include "core/VANTOnogpu.h"
#include "framework/ChannelIO.h"
#include "framework/aax/AAXConfigurationRecord.h"
#include "framework/aax/AAXStemFormat.h"
#include "framework/aax/IPlugAAXGUI.h"

#include <string>
#include <vector>

namespace {

// Type identifiers by position of the registered configuration; there are
// five, so at most five configurations are registered.
constexpr int kMaxConfigurations = 5;
constexpr int32_t kNativeTypeIDs[kMaxConfigurations] = {FourCharCode("IEF1"), FourCharCode("IEF2"),
                                                        FourCharCode("IEF3"), FourCharCode("IEF4"),
                                                        FourCharCode("IEF5")};
constexpr int32_t kAudioSuiteTypeIDs[kMaxConfigurations] = {
    FourCharCode("IEA1"), FourCharCode("IEA2"), FourCharCode("IEA3"), FourCharCode("IEA4"),
    FourCharCode("IEA5")};

constexpr const char* kAssertionText = "err == AAX_SUCCESS";

// The lines of a name up to the first empty one.
std::vector<std::string> NameLines(const char* name) {
  std::vector<std::string> lines;
  std::string text = name ? name : "";
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty line ends the list, so "A\nB\n\nC" gives only A and B, a trailing newline adds
    // nothing, and a null or empty name gives no lines at all.
    if (line.empty()) break;
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

AAXConfigurationRecord MakeRecord(const PluginConfig& config, const IOConfig& io, int position,
                                  bool sideChain) {
  AAXConfigurationRecord record;
  record.inputStemFormat = AAXStemFormatForChannels(io.BusChannels(true, 0));
  record.outputStemFormat = AAXStemFormatForChannels(io.BusChannels(false, 0));
  record.manufacturerID = config.mfrID;
  record.productID = config.uniqueID;
  // The position indexes both type-ID tables, so it must stay below kMaxConfigurations; the loop
  // in DescribeAAXEffect stops there.
  record.nativeTypeID = kNativeTypeIDs[position];
  record.audioSuiteTypeID = kAudioSuiteTypeIDs[position];
  record.canBypass = true;
  record.sideChainInput = sideChain;
  record.midiInputNode = false;
  record.midiOutputNode = false;
  record.transportNode = true;
  record.latency = 0;
  return record;
}

} // namespace

int32_t DescribeAAXEffect(AAXCollection* collection) {
  return DescribeAAXEffect(collection, MakePluginConfig());
}

int32_t DescribeAAXEffect(AAXCollection* collection, const PluginConfig& config) {
  // These early returns come before anything is set, so unlike later failures they leave the
  // manufacturer name and version unset.
  if (collection == nullptr) return AAX_ERROR_NULL_OBJECT;
  AAXEffectDescriptor* descriptor = collection->NewDescriptor();
  if (descriptor == nullptr) return AAX_ERROR_NULL_OBJECT;

  int32_t err = AAX_SUCCESS;
  for (const std::string& line : NameLines(config.pluginName)) {
    err |= descriptor->AddName(line.c_str());
    collection->AddPackageName(line.c_str());
  }
  err |= descriptor->AddCategory(kAAXEffectCategory);

  // With a second input bus anywhere, only the two-bus configurations are
  // registered, each with the side-chain input.
  const std::vector<IOConfig> configs =
      ParseChannelIO(config.channelIOStr ? config.channelIOStr : "");
  const bool withSideChain = MaxBuses(configs, true) > 1;
  int position = 0;
  for (const IOConfig& io : configs) {
    if (position == kMaxConfigurations) break;
    if (withSideChain && io.NBuses(true) != 2) continue;
    err |= RegisterAAXConfiguration(descriptor, MakeRecord(config, io, position, withSideChain));
    // err accumulates, so once any step has failed, each later configuration reports the assertion
    // again.
    if (err != AAX_SUCCESS) collection->ReportAssertionFailure(kAssertionText);
    // The position counts only configurations that were registered, so skipped ones leave no gap
    // in the type identifiers; it still advances when a registration fails.
    ++position;
  }

  err |= descriptor->AddProcPtr(&CreateAAXEffectParameters, kAAXProcEffectParameters);
  err |= descriptor->AddProcPtr(&CreateAAXEffectGUI, kAAXProcEffectGUI);
  if (err != AAX_SUCCESS) collection->ReportAssertionFailure(kAssertionText);

  // The effect is added only if every earlier step succeeded; otherwise err keeps the OR-ed codes
  // and the descriptor is never added.
  if (err == AAX_SUCCESS) err = collection->AddEffect(kAAXEffectIdentifier, descriptor);
  if (err != AAX_SUCCESS) collection->ReportAssertionFailure(kAssertionText);

  // Set whatever happened above.
  collection->SetManufacturerName(config.mfrName);
  collection->SetPackageVersion(static_cast<uint32_t>(config.vendorVersion));
  return err;
}

AAX_CIPlugParameters* CreateAAXEffectParameters() {
  // Exceptions from the construction pass on to the caller.
  return CreatePluginInstance(InstanceInfo{});
}

#endif
