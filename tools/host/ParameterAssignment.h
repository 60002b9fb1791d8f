#pragma once

#include "tools/host/PluginHost.h"

#include <string>
#include <vector>

// One "NAME=VALUE" setting from the command line. NAME is a parameter's name
// (compared without regard to case) or its index; VALUE is a display text, a
// plain number, or "@" followed by a normalised value.
struct ParameterAssignment {
  std::string target;
  ParameterValue value;
};

// Splits at the first "="; throws HostError when there is none or a side is empty.
ParameterAssignment ParseAssignment(const std::string& text);

// Classifies a value text: "@0.25" is normalised, "200" or "-6.5" a plain number,
// anything else a display text.
ParameterValue ParseParameterValue(const std::string& text);

// The list index of the parameter the target names; throws HostError listing
// the names when nothing matches.
int ResolveParameter(const std::vector<HostedParameter>& parameters, const std::string& target);

// Resolves every assignment and sets it on the host, in the given order.
void ApplyAssignments(PluginHost& host, const std::vector<ParameterAssignment>& assignments);
