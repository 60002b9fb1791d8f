// A Windows deliverable whose editor has drawn stays loaded after the host
// frees it, as on Linux: cairo keeps its font faces for the process's life.
// Before any drawing the host's FreeLibrary unloads it.

#include "support/ScopedDataHome.h"
#include "tools/host/EditorSession.h"
#include "tools/host/OpenPlugin.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

TEST(WindowsResidentLibrary, ADllStaysLoadedOnceItsEditorHasDrawn) {
  ScopedDataHome dataHome;
  const char* env = std::getenv("VANTO_OUT_DIR");
  const std::string path =
      std::string(env && env[0] ? env : VANTO_OUT_DIR) + "/VANTOnogpu-vst2.dll";
  const wchar_t* name = L"VANTOnogpu-vst2.dll";
  ASSERT_EQ(GetModuleHandleW(name), nullptr);

  OpenPlugin(path).reset();
  EXPECT_EQ(GetModuleHandleW(name), nullptr) << "unloaded while nothing was drawn";

  {
    auto host = OpenPlugin(path);
    RunEditorSession(*host, 1.0f, {});
  }
  EXPECT_NE(GetModuleHandleW(name), nullptr) << "unloaded after its editor drew";
}

} // namespace
