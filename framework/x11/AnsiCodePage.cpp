#include "framework/AnsiCodePage.h"

#include "core/IMPlugPaths.h"

#include <cerrno>
#include <iconv.h>

namespace {

constexpr const char* kAnsiCodePage = "WINDOWS-1252";

// An iconv conversion descriptor, closed with the object.
class Converter {
public:
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }

  // Converts one character's bytes; appends the result and returns true, or
  // appends nothing and returns false when the target lacks the character.
  bool ConvertOne(const char* in, size_t inSize, std::string& out) {
    char buffer[16];
    char* inPtr = const_cast<char*>(in);
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inSize, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    return true;
  }

private:
  iconv_t cd;
};

// The five bytes that Windows-1252 leaves undefined: Windows reads each as the
// control character of the same number and writes that character back as the
// byte, so a name read from a file is written back unchanged.
bool IsUndefinedByteCharacter(char32_t codePoint) {
  return codePoint == 0x81 || codePoint == 0x8D || codePoint == 0x8F || codePoint == 0x90 ||
         codePoint == 0x9D;
}

void AppendUtf8(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

} // namespace

std::string Utf8ToAnsi(const std::string& utf8) {
  // The route goes through UTF-16, as the name does on its way to the code page.
  const std::u16string wide = ToWideString(utf8);
  if (wide.empty()) return {};
  Converter converter(kAnsiCodePage, "UTF-32LE");
  if (!converter.valid()) return {};

  // Unit by unit, as Windows converts: each half of a surrogate pair (a
  // character beyond U+FFFF, which no code page has) becomes a "?" of its own.
  std::string ansi;
  for (const char16_t unit : wide) {
    const char32_t codePoint = unit;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
      ansi += '?';
      continue;
    }
    if (codePoint < 0x80 || IsUndefinedByteCharacter(codePoint)) {
      ansi += static_cast<char>(codePoint);
      continue;
    }
    const char bytes[4] = {static_cast<char>(codePoint & 0xFF),
                           static_cast<char>((codePoint >> 8) & 0xFF),
                           static_cast<char>((codePoint >> 16) & 0xFF), 0};
    if (!converter.ConvertOne(bytes, sizeof bytes, ansi)) ansi += '?';
  }
  return ansi;
}

std::string AnsiToUtf8(const std::string& ansi) {
  Converter converter("UTF-8", kAnsiCodePage);
  std::string utf8;
  for (const char c : ansi) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else if (!converter.valid() || !converter.ConvertOne(&c, 1, utf8)) {
      AppendUtf8(byte, utf8);
    }
  }
  return utf8;
}
