#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A plug-in state saved to a file exactly as the interface handed it over:
// the VST 3 component state, or the VST 2.4 program chunk.
std::vector<uint8_t> ReadStateFile(const std::string& path);
void WriteStateFile(const std::string& path, const std::vector<uint8_t>& state);
