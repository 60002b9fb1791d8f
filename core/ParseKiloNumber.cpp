#include "core/ParseKiloNumber.h"

#include "framework/DecimalText.h"

#include <string>

double ParseKiloNumber(const char* text) {
  if (text == nullptr) return 0.0;
  std::string copy(text);
  size_t kilo = copy.find('k');
  if (kilo == std::string::npos) kilo = copy.find('K');
  if (kilo == std::string::npos) return ReadDecimalText(copy.c_str());
  copy[kilo] = '.';
  return ReadDecimalText(copy.c_str()) * 1000.0;
}
