/*
 * Reads and writes a plug-in state file as raw bytes, with no header or conversion.
 */
#include "tools/host/StateFile.h"

#include "tools/host/HostError.h"

#include <fstream>
#include <iterator>

std::vector<uint8_t> ReadStateFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw HostError("cannot read the state file " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void WriteStateFile(const std::string& path, const std::vector<uint8_t>& state) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(state.data()),
             static_cast<std::streamsize>(state.size()));
  // The check after the write catches both a file that could not be opened and a write that
  // failed.
  if (!file) throw HostError("cannot write the state file " + path);
}
