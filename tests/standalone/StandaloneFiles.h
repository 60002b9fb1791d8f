#pragma once

// State files for the standalone program, made by the plug-in of the
// standalone build in the test's own process.

#include "core/VANTOnogpu.h"
#include "framework/standalone/AppStateFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// The state chunk of a plug-in with these plain values set.
inline ByteBlock ChunkWith(const std::vector<std::pair<int, double>>& values) {
  VANTOnogpu plugin{InstanceInfo{}};
  for (const auto& [index, value] : values) {
    plugin.GetParam(index)->SetPlainValue(value);
    plugin.OnParamChange(index, kUI, -1);
  }
  ByteBlock chunk;
  EXPECT_TRUE(plugin.SerializeStateChunk(chunk));
  return chunk;
}

inline void WriteStateFile(const std::string& path, const ByteBlock& chunk) {
  std::string error;
  ASSERT_TRUE(AppStateFile::Write(path, chunk, error)) << error;
}

// The plain value of every parameter in a state file; empty when it does not read.
inline std::vector<double> ValuesInStateFile(const std::string& path) {
  ByteBlock chunk;
  if (AppStateFile::Read(path, chunk).status != AppStateFile::ReadStatus::Good) return {};
  VANTOnogpu plugin{InstanceInfo{}};
  if (!plugin.LoadState(chunk)) return {};
  std::vector<double> values;
  for (int i = 0; i < kNumParams; ++i) values.push_back(plugin.GetParam(i)->Value());
  return values;
}

inline std::vector<double> DefaultValues() {
  VANTOnogpu plugin{InstanceInfo{}};
  std::vector<double> values;
  for (int i = 0; i < kNumParams; ++i) values.push_back(plugin.GetParam(i)->Value());
  return values;
}

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
