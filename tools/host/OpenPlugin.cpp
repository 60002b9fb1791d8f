/*
 * Turns a plug-in path into a loaded library and picks the host class from the library's exports;
 * a bundle folder is first mapped to the module inside it.
 */
#include "tools/host/OpenPlugin.h"

#include "tools/host/ClapHost.h"
#include "tools/host/HostError.h"
#include "tools/host/SharedLibrary.h"
#include "tools/host/Vst2Host.h"
#include "tools/host/Vst3Host.h"

#include <filesystem>

std::string PluginLibraryPath(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path given(path);
  if (!fs::is_directory(given)) return path;
  fs::path bundle = fs::absolute(given).lexically_normal();
  // A path ending in a separator has an empty filename; stepping to the parent makes "/p/X.vst3/"
  // yield the stem X and the module Contents/<arch folder>/X plus the module extension.
  if (bundle.filename().empty()) bundle = bundle.parent_path();
  fs::path library =
      bundle / "Contents" / kVst3BundleArchFolder / (bundle.stem().string() + kVst3ModuleExtension);
  if (!fs::exists(library))
    throw HostError(path + " is a folder but not a VST 3 bundle: " + library.string() +
                    " is missing");
  return library.string();
}

std::unique_ptr<PluginHost> OpenPlugin(const std::string& path) {
  auto library = std::make_unique<SharedLibrary>(PluginLibraryPath(path));
  // GetPluginFactory is tried first, so a library exporting several entries is driven as VST 3;
  // the chosen host takes ownership of the library.
  if (library->Symbol("GetPluginFactory") != nullptr)
    return std::make_unique<Vst3Host>(std::move(library));
  if (library->Symbol("VSTPluginMain") != nullptr || library->Symbol("main") != nullptr)
    return std::make_unique<Vst2Host>(std::move(library));
  if (library->Symbol("clap_entry") != nullptr)
    return std::make_unique<ClapHost>(std::move(library));
  throw HostError(path + " exports no VST 3 factory, no VST 2.4 entry and no CLAP entry");
}
