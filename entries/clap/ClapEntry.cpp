// The export of the CLAP file: the entry record, its factory with the one
// plug-in of this file, and that plug-in's descriptor.

#include "core/PluginConfiguration.h"
#include "core/VANTOnogpu.h"
#include "framework/clap/ClapAbi.h"

#include <cstring>
#include <mutex>
#include <string>

namespace {

// Stable forever: hosts keep sessions and presets under it. The maker's web
// host in reverse order, then the product.
constexpr const char* kPluginId = "example.marlowtone.vantonogpu";
constexpr const char* kUrl = "https://www.marlowtone.example/products/VANTO";
constexpr const char* const kFeatures[] = {"audio-effect", "utility", "stereo", nullptr};

const clap::PluginDescriptor& Descriptor() {
  static const std::string version = VersionText(MakePluginConfig().vendorVersion);
  static const clap::PluginDescriptor descriptor = [] {
    const PluginConfig config = MakePluginConfig();
    clap::PluginDescriptor d{};
    d.clapVersion = clap::kVersion;
    d.id = kPluginId;
    d.name = config.pluginName;
    d.vendor = config.mfrName;
    d.url = kUrl;
    d.manualUrl = "";
    d.supportUrl = "";
    d.version = version.c_str();
    d.description = "Five-band split monitor";
    d.features = kFeatures;
    return d;
  }();
  return descriptor;
}

// Hosts pair init and deinit, but a process may load the file twice: only the
// first init and the last deinit count.
std::mutex initLock;
int initCount = 0;

bool EntryInit(const char* pluginPath) {
  if (pluginPath == nullptr) return false;
  std::lock_guard<std::mutex> lock(initLock);
  ++initCount;
  return true;
}

void EntryDeinit() {
  std::lock_guard<std::mutex> lock(initLock);
  if (initCount > 0) --initCount;
}

uint32_t FactoryCount(const clap::PluginFactory*) {
  return 1;
}

const clap::PluginDescriptor* FactoryDescriptor(const clap::PluginFactory*, uint32_t index) {
  return index == 0 ? &Descriptor() : nullptr;
}

const clap::Plugin* FactoryCreate(const clap::PluginFactory*, const clap::Host* host,
                                  const char* pluginId) {
  if (host == nullptr || pluginId == nullptr || std::strcmp(pluginId, kPluginId) != 0 ||
      !clap::VersionIsCompatible(host->clapVersion))
    return nullptr;
  // Construction runs under the process-wide creation lock; the host is not
  // called before init.
  try {
    VANTOnogpu* plug = CreatePluginInstance(InstanceInfo{});
    if (plug == nullptr) return nullptr;
    plug->AttachHost(host, &Descriptor());
    return plug->ClapPlugin();
  } catch (...) {
    return nullptr;
  }
}

const clap::PluginFactory kFactory{FactoryCount, FactoryDescriptor, FactoryCreate};

const void* EntryGetFactory(const char* factoryId) {
  if (factoryId == nullptr || std::strcmp(factoryId, clap::kPluginFactoryId) != 0) return nullptr;
  return &kFactory;
}

} // namespace

// A data object, not a function; declared extern so that the const object
// gets external linkage.
extern "C" __attribute__((visibility("default"))) const clap::PluginEntry clap_entry;
const clap::PluginEntry clap_entry{clap::kVersion, EntryInit, EntryDeinit, EntryGetFactory};
