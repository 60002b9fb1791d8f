#pragma once

#include "state/ParamFilterEntry.h"

#include <span>

class ByteBlock;
class IPluginBase;

// The XML parameter text of the state and the presets. The operations take the
// plug-in object and keep no state of their own; the two classes are the
// plug-in's mix-ins under which they are grouped.
class IXMLParameters {};
class IExtSerializer {};

// Appends the text of the live parameters (int32 byte count, then the bytes),
// named after framework preset slot 0 (empty when there is none). Returns false,
// appending nothing, when the printed text is empty.
bool SerializeParams2XMLString(const IPluginBase& plugin, ByteBlock& chunk);

// The same text with the values taken from values (one per host parameter) and
// the given preset name (null is written as empty). Returns false, appending
// nothing, when values is shorter than the parameter list.
bool SerializePresetParams2XMLString(const IPluginBase& plugin, std::span<const double> values,
                                     ByteBlock& chunk, const char* presetName);

// Reads the text stored at pos and applies it: each named parameter is set
// (only those the filter admits when useFilter is set), slot 0 takes the preset
// name, and every parameter is then reported as changed with the source
// "Preset". Returns the position after the text, or 0 when nothing was applied
// or the parameter list was broken off by another element.
int UnSerializeXMLString2Params(IPluginBase& plugin, const ByteBlock& chunk, int pos,
                                bool useFilter, const ParamFilterEntry* filter);

// The index of the first host parameter whose name equals name byte for byte,
// or -1.
int FindParamByName(const IPluginBase& plugin, const char* name);

// Called once per parameter just before it is written or set; a hook for
// diagnostic builds that does nothing here.
inline void TraceXmlParam(const char* /*operation*/, int /*line*/, const char* /*format*/,
                          int /*paramIdx*/, const char* /*paramName*/, double /*value*/) {}
