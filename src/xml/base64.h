#pragma once
// Base64 text (the standard alphabet) to the bytes it encodes.
#include <string>

namespace xml {

// Decodes `text` into `bytes`. White space between the characters is
// skipped; the rest must be groups of four characters of the alphabet
// "A-Za-z0-9+/", the last group padded with "=" as needed. False for
// anything else, `bytes` then empty.
bool decodeBase64(const std::string& text, std::string& bytes);

}  // namespace xml
