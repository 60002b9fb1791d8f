#pragma once

#include "framework/HeadlessEditorRequest.h"
#include "framework/PluginConfig.h"

#include <cstdint>

// Our framework's headless-editor extension (framework/HeadlessEditor.h)
// through the VST 2.4 dispatcher: the vendor-specific opcode with our own
// four-character code as the index and a HeadlessEditorRequest as the
// pointer. The call returns 1 when the request was carried out, else 0.
inline constexpr int32_t kHeadlessEditorCode = FourCharCode("VnHe");
