#include "state/XmlNumber.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// A process-wide "C" locale object for strtod_l; created once, never freed.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

} // namespace

std::string FormatXmlValue(double value) {
  // Large enough for the widest double in fixed notation with six decimals.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

bool ParseXmlValue(const char* text, double& value) {
  if (text == nullptr) return false;
  const locale_t locale = CLocale();
  if (locale == static_cast<locale_t>(nullptr)) return false;
  char* end = nullptr;
  const double parsed = strtod_l(text, &end, locale);
  if (end == text || std::isnan(parsed)) return false;
  value = parsed;
  return true;
}
