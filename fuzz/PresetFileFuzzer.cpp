// Arbitrary files handed to the preset-file readers: loaded as the current
// preset, recalled through the preset list, validated, and read into a value
// array and a preset record. Whatever the file, every parameter keeps a value
// in its range and every record built from it holds a chunk that reads back.

#include "FuzzSupport.h"

#include "core/VANTOnogpu.h"
#include "state/PresetBuilders.h"
#include "state/PresetFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

VANTOnogpu* plugin = nullptr;
std::string path;

void ResetToDefaults() {
  for (int i = 0; i < plugin->NParams(); ++i) {
    IParam* param = plugin->GetParam(i);
    param->SetPlainValue(param->DefaultValue());
  }
}

void CheckRanges() {
  for (int i = 0; i < plugin->NParams(); ++i) {
    const IParam* param = plugin->GetParam(i);
    const double value = param->Value();
    FUZZ_CHECK(!std::isnan(value));
    FUZZ_CHECK(value >= param->MinValue() && value <= param->MaxValue());
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string folder = MakeFuzzFolder();
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  plugin = new VANTOnogpu(InstanceInfo{});
  path = folder + "/fuzz.mtp";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  // The first byte picks the reader's flags; the rest is the file.
  const uint8_t mode = data[0];
  WriteFuzzFile(path, data + 1, size - 1);

  ResetToDefaults();
  std::string name;
  const bool storeAsCurrent = (mode & 3) == 0;
  const bool validateOnly = (mode & 3) == 1;
  _LoadPresetXML(*plugin, path, name, storeAsCurrent, validateOnly, (mode & 4) != 0);
  CheckRanges();
  FUZZ_CHECK(plugin->GetPreset(0)->name.size() <= PresetRecord::kMaxNameLength);

  std::vector<double> values(static_cast<size_t>(plugin->NParams()), 0.5);
  LoadPresetXML2ParamArray(*plugin, *plugin, path, values, name, false);
  for (const double value : values) FUZZ_CHECK(!std::isnan(value));

  PresetRecord record;
  MakePresetFromXMLFile(*plugin, &record, path, false);
  FUZZ_CHECK(record.initialized);
  ResetToDefaults();
  FUZZ_CHECK(plugin->UnserializeStateChunk(record.chunk, 0) == record.chunk.Size());
  CheckRanges();
  return 0;
}
