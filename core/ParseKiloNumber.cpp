#include "core/ParseKiloNumber.h"

#include "framework/DecimalText.h"

#include <cstddef>
#include <string>

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The white space that a decimal conversion skips before the number.
bool IsLeadingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The length of the plain decimal number at the start of text: leading
// spaces, an optional sign, digits with an optional decimal point, and an
// exponent when digits follow its 'e'. 0 when the text does not start with
// one. Hexadecimal numbers and the words for infinity and not-a-number are no
// such numbers, so the conversion never sees them: "0x200" is read as 0.
std::size_t DecimalNumberLength(const char* text) {
  std::size_t i = 0;
  while (IsLeadingSpace(text[i])) ++i;
  if (text[i] == '+' || text[i] == '-') ++i;
  const std::size_t integerStart = i;
  while (IsDigit(text[i])) ++i;
  bool anyDigit = i > integerStart;
  if (text[i] == '.') {
    const std::size_t fractionStart = ++i;
    while (IsDigit(text[i])) ++i;
    anyDigit = anyDigit || i > fractionStart;
  }
  if (!anyDigit) return 0;
  if (text[i] == 'e' || text[i] == 'E') {
    std::size_t e = i + 1;
    if (text[e] == '+' || text[e] == '-') ++e;
    if (IsDigit(text[e])) {
      while (IsDigit(text[e])) ++e;
      i = e;
    }
  }
  return i;
}

// Reads the plain decimal number at the start of text; false when there is
// none. A number too large for a double reads as an infinity of its sign,
// which the caller's range then limits.
bool ReadPlainDecimal(const std::string& text, double& value) {
  value = 0.0;
  const std::size_t length = DecimalNumberLength(text.c_str());
  if (length == 0) return false;
  value = ReadDecimalText(text.substr(0, length).c_str());
  return true;
}

} // namespace

bool ReadKiloNumber(const char* text, double& value) {
  value = 0.0;
  if (text == nullptr) return false;
  std::string copy(text);
  size_t kilo = copy.find('k');
  if (kilo == std::string::npos) kilo = copy.find('K');
  if (kilo == std::string::npos) return ReadPlainDecimal(copy, value);
  copy[kilo] = '.';
  const bool found = ReadPlainDecimal(copy, value);
  value *= 1000.0;
  return found;
}

double ParseKiloNumber(const char* text) {
  double value = 0.0;
  ReadKiloNumber(text, value);
  return value;
}
