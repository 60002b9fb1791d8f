/*
 * Writes either every parameter's current value or a caller's value array as a preset XML document
 * appended to a byte block. Both writers share one template that builds the document from the
 * maker, plug-in name and version and asks a callback for each value. The reader parses the string
 * found at a position and checks the root against the maker and plug-in name. It then names slot
 * 0, matches parameter elements by exact name, and sets the values the optional filter admits
 * before reporting a preset recall.
 */
#include "state/IXMLParameters.h"

#include "framework/IPluginBase.h"
#include "state/GuardedXmlParse.h"
#include "state/PresetXMLDocument.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr const char* kTraceFormat = "%d %s %f";

// Prints the document of one set of values and appends it to the block.
template <typename ValueOf>
bool AppendParamsText(const IPluginBase& plugin, ByteBlock& chunk, const std::string& presetName,
                      const char* operation, ValueOf valueOf) {
  TiXmlDocument doc;
  TiXmlElement* parameterList =
      BuildPresetDocument(doc, plugin.GetMfrName(), plugin.GetPluginName(),
                          PluginVersionText(plugin.GetPluginVersion()), nullptr, presetName);
  for (int i = 0; i < plugin.NParams(); ++i) {
    const IParam* param = plugin.GetParam(i);
    TraceXmlParam(operation, __LINE__, kTraceFormat, i, param->GetParamName(), param->Value());
    AddParamElement(parameterList, param->GetParamName(), valueOf(i, *param));
  }
  const std::string text = PrintPresetDocument(doc);
  // An empty print counts as failure, and nothing is appended then.
  if (text.empty()) return false;
  chunk.PutStr(text);
  return true;
}

} // namespace

bool SerializeParams2XMLString(const IPluginBase& plugin, ByteBlock& chunk) {
  const PresetRecord* slot0 = plugin.GetPreset(0);
  // Without a preset in slot 0, the document carries an empty name.
  const std::string presetName = slot0 != nullptr ? slot0->name : std::string();
  return AppendParamsText(plugin, chunk, presetName, "SerializeParams2XMLString",
                          [](int, const IParam& param) { return param.Value(); });
}

bool SerializePresetParams2XMLString(const IPluginBase& plugin, std::span<const double> values,
                                     ByteBlock& chunk, const char* presetName) {
  // A span shorter than the parameter count is refused, since the callback indexes it by parameter
  // number.
  if (values.size() < static_cast<size_t>(plugin.NParams())) return false;
  return AppendParamsText(
      plugin, chunk, presetName != nullptr ? presetName : "", "SerializePresetParams2XMLString",
      [values](int i, const IParam&) { return values[static_cast<size_t>(i)]; });
}

int FindParamByName(const IPluginBase& plugin, const char* name) {
  if (name == nullptr) return -1;
  // The match is exact and case-sensitive, and the lowest index wins for duplicate names.
  for (int i = 0; i < plugin.NParams(); ++i)
    if (std::strcmp(plugin.GetParam(i)->GetParamName(), name) == 0) return i;
  return -1;
}

int UnSerializeXMLString2Params(IPluginBase& plugin, const ByteBlock& chunk, int pos,
                                bool useFilter, const ParamFilterEntry* filter) {
  if (pos < 0) return 0;
  std::string text;
  // end is the position after the string and is what a success returns; every failure returns 0.
  const int end = chunk.GetStr(text, pos);
  if (end == -1) return 0;

  TiXmlDocument doc;
  if (!ParseGuardedXmlText(doc, std::move(text), TIXML_DEFAULT_ENCODING)) return 0;

  const TiXmlElement* root =
      CheckedPresetRoot(doc, plugin.GetMfrName(),
                        [&](const std::string& name) { return name == plugin.GetPluginName(); });
  if (root == nullptr) return 0;

  const TiXmlElement* preset = FirstChildNamedElement(root, "Preset");
  const std::string* presetName = LeadingNameAttribute(preset);
  if (presetName == nullptr) return 0;
  // Slot 0 takes the name before the parameter list is checked.
  if (PresetRecord* slot0 = plugin.GetPreset(0)) slot0->SetName(*presetName);

  const TiXmlElement* first = FirstParamElement(preset);
  if (first == nullptr) return 0;
  const bool complete = WalkParamElements(first, [&](const char* name, double value) {
    const int idx = FindParamByName(plugin, name);
    // An element whose name matches no parameter is skipped, not treated as a failure.
    if (idx < 0) return;
    IParam* param = plugin.GetParam(idx);
    TraceXmlParam("UnSerializeXMLString2Params", __LINE__, kTraceFormat, idx, name, param->Value());
    if (!useFilter || ParamFilterAdmits(filter, idx, param->FilterFlag()))
      param->SetPlainValue(value);
  });
  // When the walk reports false, the values already set remain and OnParamReset is not called.
  if (!complete) return 0;

  plugin.OnParamReset(kPresetRecall);
  return end;
}
