#pragma once
// Characters of the texts that cross into and out of XML documents.
#include <string>

namespace xml {

// Whether `text` is well-formed UTF-8: no stray or overlong sequences, no
// surrogates, nothing above U+10FFFF.
bool isUtf8(const std::string& text);

// `text` as XML 1.0 can carry it: every character XML has no place for
// (U+0000 to U+001F but tab, LF and CR; U+FFFE; U+FFFF) and every byte that
// is not part of a well-formed UTF-8 sequence become U+FFFD.
std::string xmlCharacters(const std::string& text);

}  // namespace xml
