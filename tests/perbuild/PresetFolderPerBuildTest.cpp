/*
 * Checks that each build's plug-in paths put the preset folder in a folder named for its format
 * under "VANTOnogpu" in the scoped data home, and that the folder exists afterwards.
 */
#include "core/IMPlugPaths.h"

#include "support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

#if defined(VANTO_BUILD_AAX)
// Exactly one of these build macros is expected to be defined; with none, the test below does not
// compile.
constexpr const char* kExpectedFormatFolder = "AAX";
#elif defined(VANTO_BUILD_VST3)
constexpr const char* kExpectedFormatFolder = "VST3";
#elif defined(VANTO_BUILD_STANDALONE)
constexpr const char* kExpectedFormatFolder = "APP";
#elif defined(VANTO_BUILD_CLAP)
constexpr const char* kExpectedFormatFolder = "CLAP";
#elif defined(VANTO_BUILD_VST2)
constexpr const char* kExpectedFormatFolder = "VST2";
#elif defined(VANTO_BUILD_LV2)
constexpr const char* kExpectedFormatFolder = "LV2";
#endif

TEST(PresetFolderPerBuild, EachDeliverableKeepsItsOwnPresetFolder) {
  ScopedDataHome temp;
  IMPlugPaths paths;
  // The expected path is built from the scoped home, so InitPluginPaths must resolve against it
  // and create the folder, as the is_directory check demands.
  paths.InitPluginPaths();
  const auto expected = temp.path() / "VANTOnogpu" / kExpectedFormatFolder;
  EXPECT_EQ(paths.presetFolder, expected.string());
  EXPECT_TRUE(std::filesystem::is_directory(expected));
}

} // namespace
