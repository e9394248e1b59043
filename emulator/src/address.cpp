/*
 * Parses a connection text by hand, moving one index through four dot-separated parts and an
 * optional port, and gives "" at the first mismatch.
 */
#include "address.h"

#include <cctype>

namespace zemu {
namespace {

// Reads a decimal number of 1 to 5 digits no larger than high.
bool number(const std::string& text, size_t& at, long high) {
  size_t start = at;
  long value = 0;
  // The five-digit cap keeps value at 99999 or less; a sixth digit stays unread and fails the
  // caller's next check.
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 5)
    value = value * 10 + (text[at++] - '0');
  return at > start && value <= high;
}

}  // namespace

std::string address_of(const std::string& connection) {
  size_t first = connection.find_first_not_of(' ');
  size_t last = connection.find_last_not_of(' ');
  if (first == std::string::npos) return "";
  std::string text = connection.substr(first, last - first + 1);
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && (at >= text.size() || text[at++] != '.')) return "";
    if (!number(text, at, 255)) return "";
  }
  size_t host_end = at;
  if (at < text.size()) {
    if (text[at++] != ':') return "";
    size_t port_start = at;
    // std::stol cannot throw here, because number has already accepted one to five digits reaching
    // the end.
    if (!number(text, at, 65535) || at != text.size() || std::stol(text.substr(port_start)) == 0) return "";
  }
  return text.substr(0, host_end);
}

}  // namespace zemu
