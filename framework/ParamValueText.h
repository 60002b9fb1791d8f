#pragma once

class IParam;

// The one rule by which a text names a parameter's value, for the hosts'
// text calls (VST 3, VST 2.4, CLAP) and the editor's text entry alike: one of
// the parameter's display texts, or, for a parameter that is not a list, a
// number written whole as ReadWholeKiloNumberText takes it (with the
// parameter's unit label), read by the parameter's own ParseParamText. Any
// other text names no value and changes nothing, where ParseParamText itself
// would give 0 ("abc") or read a leading number ("50 Hz junk", "0x10").
bool ReadParamValueText(const IParam& param, const char* text, double& plain);

// A number written whole, without a unit (a host bypass's "1" or "0").
bool ReadPlainNumberText(const char* text, double& value);
