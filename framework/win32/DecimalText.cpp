#include "framework/DecimalText.h"

#include <cstdlib>
#include <locale.h>

namespace {

// The runtime library's "C" locale object, created on first use and freed
// when the library is unloaded (hosts load and unload plug-ins many times in
// one process).
class CLocaleHolder {
public:
  CLocaleHolder() : locale(_create_locale(LC_ALL, "C")) {}
  ~CLocaleHolder() {
    if (locale != nullptr) _free_locale(locale);
  }
  CLocaleHolder(const CLocaleHolder&) = delete;
  CLocaleHolder& operator=(const CLocaleHolder&) = delete;

  _locale_t locale;
};

} // namespace

double ReadDecimalText(const char* text, char** end) {
  static const CLocaleHolder holder;
  if (holder.locale == nullptr) return std::strtod(text, end);
  return _strtod_l(text, end, holder.locale);
}
