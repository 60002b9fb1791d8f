#include "framework/DecimalText.h"

#include <cstdlib>
#include <locale.h>

namespace {

// The "C" locale object, created on first use and freed when the library is
// unloaded (hosts load and unload plug-ins many times in one process).
class CLocaleHolder {
public:
  CLocaleHolder() : locale(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {}
  ~CLocaleHolder() {
    if (locale != static_cast<locale_t>(nullptr)) freelocale(locale);
  }
  CLocaleHolder(const CLocaleHolder&) = delete;
  CLocaleHolder& operator=(const CLocaleHolder&) = delete;

  locale_t locale;
};

} // namespace

double ReadDecimalText(const char* text, char** end) {
  static const CLocaleHolder holder;
  if (holder.locale == static_cast<locale_t>(nullptr)) return std::strtod(text, end);
  return strtod_l(text, end, holder.locale);
}
