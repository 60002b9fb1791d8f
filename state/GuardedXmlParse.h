#pragma once

#include <cstddef>
#include <string>

#include <tinyxml.h>

// TinyXML's UTF-8 steps trust a lead byte's length and can jump over the
// terminator of a text that ends inside a sequence; this many zero bytes after
// the text stop it there (a lead byte announces at most three more bytes).
inline constexpr size_t kXmlGuardBytes = 8;

// Parses a copy of text followed by kXmlGuardBytes zero bytes into doc, so the
// parser never reads past the text's own storage; true when TinyXML reports no
// error.
bool ParseGuardedXmlText(TiXmlDocument& doc, std::string text, TiXmlEncoding encoding);
