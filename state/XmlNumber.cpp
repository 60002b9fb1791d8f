#include "state/XmlNumber.h"

#include "framework/DecimalText.h"

#include <charconv>
#include <cmath>

std::string FormatXmlValue(double value) {
  // Large enough for the widest double in fixed notation with six decimals.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

bool ParseXmlValue(const char* text, double& value) {
  if (text == nullptr) return false;
  char* end = nullptr;
  const double parsed = ReadDecimalText(text, &end);
  if (end == text || std::isnan(parsed)) return false;
  value = parsed;
  return true;
}
