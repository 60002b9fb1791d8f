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

bool IsKilo(char c) {
  return c == 'k' || c == 'K';
}

std::size_t SkipSpaces(const char* text, std::size_t i) {
  while (IsLeadingSpace(text[i])) ++i;
  return i;
}

// The length of the unit label at the start of text, compared without case;
// 0 when there is no label or the text does not start with it.
std::size_t UnitLength(const char* text, const char* unit) {
  if (unit == nullptr || unit[0] == '\0') return 0;
  std::size_t i = 0;
  for (; unit[i] != '\0'; ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (text[i] == '\0' || lower(text[i]) != lower(unit[i])) return 0;
  }
  return i;
}

} // namespace

bool ReadWholeKiloNumberText(const char* text, const char* unit, std::string& number) {
  number.clear();
  if (text == nullptr) return false;
  std::size_t i = SkipSpaces(text, 0);
  const std::size_t length = DecimalNumberLength(text + i);
  if (length == 0) return false;
  number.assign(text + i, length);
  i += length;
  bool kilo = false;
  // A 'k' between digits is the decimal point of a number that has none.
  if (IsKilo(text[i]) && IsDigit(text[i + 1]) && number.find_first_of(".eE") == std::string::npos) {
    number += '.';
    for (++i; IsDigit(text[i]); ++i) number += text[i];
    kilo = true;
  } else if (IsKilo(text[i]) && UnitLength(text + i, unit) == 0) {
    kilo = true;
    ++i;
  }
  i = SkipSpaces(text, i);
  if (!kilo && IsKilo(text[i]) && UnitLength(text + i, unit) == 0) {
    kilo = true;
    i = SkipSpaces(text, i + 1);
  }
  if (const std::size_t n = UnitLength(text + i, unit)) i = SkipSpaces(text, i + n);
  if (text[i] != '\0') return false;
  if (kilo) number += 'k';
  return true;
}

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
