/*
 * Builds the two records the VST 3 factory hands to hosts: the factory information and the
 * extended class record. Each is filled once per process by a lambda that initializes a
 * function-local static, so later calls return the same object. Every text field is written
 * through CopyToField with that field's own size, so a long name is bounded by the field. The
 * class identifier is assembled at static initialization from two fixed words and the bytes of the
 * two four-character codes.
 */
#include "entries/vst3/VST3ClassRecord.h"

#include "core/PluginConfiguration.h"
#include "framework/vst3/Vst3Strings.h"

#include <cstring>

namespace {

constexpr const char* kVendorUrl = "https://www.marlowtone.com";
constexpr const char* kVendorEmail = "support@marlowtone.com";
constexpr const char* kSubCategories = "Fx|EQ";
constexpr const char* kSdkVersion = "VST 3.6.13";

// FourCharCode packs the code into one 32-bit word; the identifier below takes its bytes from the
// highest down, so the code's first character comes first.
constexpr uint32_t kMfrId = static_cast<uint32_t>(FourCharCode("MTWQ"));
constexpr uint32_t kUniqueId = static_cast<uint32_t>(FourCharCode("MT74"));

} // namespace

// The first two words, 0xF2AEE70D and 0x00DE4F4E, are stored in the order of
// the Windows identifier form; the last two are the four-character codes.
const vst3::TUID kPluginClassId = {'\x0D',
                                   '\xE7',
                                   '\xAE',
                                   '\xF2',
                                   '\xDE',
                                   '\x00',
                                   '\x4E',
                                   '\x4F',
                                   static_cast<char>(kMfrId >> 24),
                                   static_cast<char>(kMfrId >> 16),
                                   static_cast<char>(kMfrId >> 8),
                                   static_cast<char>(kMfrId),
                                   static_cast<char>(kUniqueId >> 24),
                                   static_cast<char>(kUniqueId >> 16),
                                   static_cast<char>(kUniqueId >> 8),
                                   static_cast<char>(kUniqueId)};

const vst3::PFactoryInfo& FactoryInfo() {
  static const vst3::PFactoryInfo info = [] {
    // Value-initialized, so every field not copied below stays zero, which is an empty text.
    vst3::PFactoryInfo filled{};
    vst3::CopyToField(filled.vendor, sizeof filled.vendor, MakePluginConfig().mfrName);
    vst3::CopyToField(filled.url, sizeof filled.url, kVendorUrl);
    vst3::CopyToField(filled.email, sizeof filled.email, kVendorEmail);
    // This flag declares the factory's texts Unicode.
    filled.flags = vst3::PFactoryInfo::kUnicode;
    return filled;
  }();
  return info;
}

const vst3::PClassInfo2& FillClassInfo(const vst3::TUID classId) {
  // The lambda runs on the first call only, so the record keeps that call's identifier and later
  // calls with any other identifier get the same record.
  static const vst3::PClassInfo2 info = [classId] {
    const PluginConfig config = MakePluginConfig();
    vst3::PClassInfo2 filled;
    // Zeroing the whole record first leaves every field not set below empty, the vendor among
    // them.
    std::memset(&filled, 0, sizeof filled);
    std::memcpy(filled.cid, classId, sizeof filled.cid);
    filled.cardinality = vst3::PClassInfo::kManyInstances;
    vst3::CopyToField(filled.category, sizeof filled.category, vst3::kVstAudioEffectClass);
    vst3::CopyToField(filled.name, sizeof filled.name, config.pluginName);
    filled.classFlags = vst3::kSimpleModeSupported;
    vst3::CopyToField(filled.subCategories, sizeof filled.subCategories, kSubCategories);
    // The vendor stays empty: hosts take it from the factory information.
    vst3::CopyToField(filled.version, sizeof filled.version,
                      VersionText(config.vendorVersion).c_str());
    vst3::CopyToField(filled.sdkVersion, sizeof filled.sdkVersion, kSdkVersion);
    return filled;
  }();
  return info;
}
