/*
 * Parses NAME=VALUE settings and applies them: ParseAssignment splits the text,
 * ParseParameterValue classifies the value, and ApplyAssignments fetches the parameter list once
 * and resolves each target against it before setting it on the host.
 */
#include "tools/host/ParameterAssignment.h"

#include "tools/host/HostError.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool ParseNumber(const std::string& text, double& value) {
  // strtod would skip leading blanks, so they are rejected here; the end check rejects trailing
  // text, so "6 dB" or "6 " stays a display text.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0';
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

} // namespace

ParameterAssignment ParseAssignment(const std::string& text) {
  size_t equals = text.find('=');
  // Only the first = splits, so "mix=a=b" names mix with the value "a=b".
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size())
    throw HostError("a setting is NAME=VALUE, not \"" + text + "\"");
  return {text.substr(0, equals), ParseParameterValue(text.substr(equals + 1))};
}

ParameterValue ParseParameterValue(const std::string& text) {
  ParameterValue value;
  value.text = text;
  if (!text.empty() && text.front() == '@') {
    // A bare "@" or "@loud" throws instead of falling back to text.
    if (!ParseNumber(text.substr(1), value.number))
      throw HostError("\"" + text + "\" is not a normalised value");
    value.kind = ParameterValue::Kind::Normalized;
  } else if (ParseNumber(text, value.number)) {
    value.kind = ParameterValue::Kind::Number;
  } else {
    value.kind = ParameterValue::Kind::Text;
  }
  return value;
}

int ResolveParameter(const std::vector<HostedParameter>& parameters, const std::string& target) {
  // Names are tried before indices, so a parameter named "3" wins over list position 3.
  for (const HostedParameter& p : parameters)
    if (SameIgnoringCase(p.name, target)) return p.index;
  if (!target.empty() && std::all_of(target.begin(), target.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    int index = std::atoi(target.c_str());
    // The digits are taken as a list position and checked only against the list's size.
    if (index < static_cast<int>(parameters.size())) return index;
  }
  std::string names;
  for (const HostedParameter& p : parameters)
    names += "\n  " + std::to_string(p.index) + " " + p.name;
  throw HostError("no parameter \"" + target + "\"; the plug-in has:" + names);
}

void ApplyAssignments(PluginHost& host, const std::vector<ParameterAssignment>& assignments) {
  if (assignments.empty()) return;
  const std::vector<HostedParameter> parameters = host.Parameters();
  for (const ParameterAssignment& a : assignments)
    host.SetParameter(ResolveParameter(parameters, a.target), a.value);
}
