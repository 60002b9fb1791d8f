/*
 * The text is taken by value, so the guard zeros go onto a private copy before parsing.
 */
#include "state/GuardedXmlParse.h"

bool ParseGuardedXmlText(TiXmlDocument& doc, std::string text, TiXmlEncoding encoding) {
  text.append(kXmlGuardBytes, '\0');
  doc.Parse(text.c_str(), nullptr, encoding);
  return !doc.Error();
}
