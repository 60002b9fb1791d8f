#pragma once

#include "tools/host/PluginHost.h"

#include <memory>
#include <string>

// Loads a plug-in and returns its host. The path is a VST 3 bundle folder
// (X.vst3, whose Contents/x86_64-linux/X.so is loaded), the library inside a
// bundle, or a VST 2.4 library; the exports decide the interface: a library
// with GetPluginFactory is driven as VST 3, one with VSTPluginMain or main as
// VST 2.4. Throws HostError when it is neither or loading fails.
std::unique_ptr<PluginHost> OpenPlugin(const std::string& path);

// The library a plug-in path names (the bundle's library for a bundle folder).
std::string PluginLibraryPath(const std::string& path);
