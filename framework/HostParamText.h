#pragma once

class IParam;

// Whether a text that a host sends for a parameter names a value: one of the
// parameter's display texts, or a number as the parameter reads it. The host
// layers refuse any other text and change nothing, where ParseParamText itself
// would give 0.
bool HostTextNamesValue(const IParam& param, const char* text);
