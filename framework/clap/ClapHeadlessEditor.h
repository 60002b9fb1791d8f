#pragma once

#include "framework/HeadlessEditorRequest.h"
#include "framework/clap/ClapAbi.h"

namespace clap {

// Our framework's headless-editor extension (framework/HeadlessEditor.h),
// answered by the plug-in's get_extension under an identifier of our own, in
// the reverse-domain form third-party extensions use.
inline constexpr const char* kExtHeadlessEditor = "example.marlowtone.headless-editor/1";

struct PluginHeadlessEditor {
  // True when the request was carried out; false when it was refused or failed.
  bool (*perform)(const Plugin* plugin, const HeadlessEditorRequest* request);
};

} // namespace clap
