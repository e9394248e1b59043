#pragma once
// A result document read back by a strict XML 1.0 parser: the attributes of
// its root element with their values as the parser reports them. A document
// that is not well-formed fails the calling test.
#include <map>
#include <string>

std::map<std::string, std::string> strictlyParsedAttributes(const std::string& document);
