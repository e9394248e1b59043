#pragma once
// Lays out a compact XML document for a terminal: one element per line,
// indented by depth, attributes packed up to the width and continued under
// the first one. Never fails: a text that is not such a document comes back
// as it is, wrapped.
#include <string>
#include <vector>

namespace zc {

bool looksLikeXml(const std::string& text);
std::vector<std::string> layoutXml(const std::string& text, size_t width);
// Plain text cut into lines of at most width characters.
std::vector<std::string> wrapText(const std::string& text, size_t width);
// Prose cut at the last blank that fits, continued under the line's own
// indentation; only a word longer than the width is cut inside.
std::vector<std::string> wrapWords(const std::string& text, size_t width);
// The value of the first attribute with this name, entities resolved; empty when absent.
std::string attributeOf(const std::string& xml, const std::string& name);
// Characters (not bytes) of a UTF-8 text.
size_t displayWidth(const std::string& text);

}  // namespace zc
