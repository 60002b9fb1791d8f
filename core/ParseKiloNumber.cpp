#include "core/ParseKiloNumber.h"

#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// strtod in the "C" locale, so that a host which switched the process locale
// to one with a decimal comma does not change how "1.5" is read.
double ReadDecimal(const char* text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (cLocale == static_cast<locale_t>(0)) return std::strtod(text, nullptr);
  return strtod_l(text, nullptr, cLocale);
}

} // namespace

double ParseKiloNumber(const char* text) {
  if (text == nullptr) return 0.0;
  std::string copy(text);
  size_t kilo = copy.find('k');
  if (kilo == std::string::npos) kilo = copy.find('K');
  if (kilo == std::string::npos) return ReadDecimal(copy.c_str());
  copy[kilo] = '.';
  return ReadDecimal(copy.c_str()) * 1000.0;
}
