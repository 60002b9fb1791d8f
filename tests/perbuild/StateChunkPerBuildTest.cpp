// The state chunk does not depend on the deliverable: each build writes the
// same bytes as the reference chunk (written by the VST 2.4 build) and reads it
// back into the same values.

#include "core/VANTOnogpu.h"
#include "support/PluginStateValues.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

ByteBlock ReferenceChunk() {
  std::ifstream in(std::string(VANTO_TEST_DATA) + "/state/reference-state.chunk", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ByteBlock block;
  block.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return block;
}

class StateChunkPerBuild : public ::testing::Test {
protected:
  ScopedTempFolder dataHome;
  ScopedEnvVar xdg{"XDG_DATA_HOME", dataHome.str()};
  VANTOnogpu plugin{InstanceInfo{}};
};

TEST_F(StateChunkPerBuild, ReadsTheReferenceChunk) {
  const ByteBlock reference = ReferenceChunk();
  ASSERT_GT(reference.Size(), 32);
  EXPECT_EQ(plugin.UnserializeStateChunk(reference, 0), reference.Size());
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(plugin.GetParam(i)->Value(), kNonDefaultValues[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(plugin.GetPreset(0)->name, "Reference");
}

TEST_F(StateChunkPerBuild, WritesTheReferenceChunk) {
  for (int i = 0; i < kNumParams; ++i)
    plugin.GetParam(i)->SetPlainValue(kNonDefaultValues[static_cast<size_t>(i)]);
  plugin.GetPreset(0)->SetName("Reference");
  ByteBlock chunk;
  ASSERT_TRUE(plugin.SerializeStateChunk(chunk));
  EXPECT_TRUE(chunk == ReferenceChunk());
}

} // namespace
