#include "device/answer_status.h"

#include <cstring>

#include "device/answer_depth.h"

namespace device {
namespace {

// A strict scanner over a zero-terminated text; any byte it does not expect
// makes it give up (the full reader decides then).
class Scanner {
 public:
  explicit Scanner(const char* text) : at_(text) {}

  bool answer(std::int32_t& response, std::int32_t& extended) {
    response = 0;
    extended = 0;
    space();
    if (*at_ != '{') return false;
    ++at_;
    space();
    if (*at_ == '}') {
      ++at_;
      return end();
    }
    for (;;) {
      const char* name = at_;
      if (!string()) return false;
      const std::size_t length = static_cast<std::size_t>(at_ - name);
      space();
      if (*at_ != ':') return false;
      ++at_;
      space();
      std::int32_t* status = nullptr;
      if (length == 10 && std::memcmp(name, "\"response\"", 10) == 0) status = &response;
      if (length == 10 && std::memcmp(name, "\"extended\"", 10) == 0) status = &extended;
      if (status ? !statusNumber(*status) : !value(0)) return false;
      space();
      if (*at_ == ',') {
        ++at_;
        space();
        continue;
      }
      if (*at_ != '}') return false;
      ++at_;
      return end();
    }
  }

 private:
  // A container that is a member of the answer object (depth 0) is level 2
  // of the answer; beyond the answer readers' limit the full reader refuses
  // the answer, so the scanner must not read it either.
  static constexpr int kDeepest = static_cast<int>(kMaxAnswerDepth) - 2;

  void space() {
    while (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r') ++at_;
  }
  bool end() {
    space();
    return *at_ == '\0';
  }
  bool digit() const { return *at_ >= '0' && *at_ <= '9'; }
  bool literal(const char* word) {
    const std::size_t n = std::strlen(word);
    if (std::strncmp(at_, word, n) != 0) return false;
    at_ += n;
    return true;
  }

  // A well-formed UTF-8 sequence after its lead byte (RFC 3629: no
  // overlongs, no surrogates, nothing above U+10FFFF), as the full reader
  // checks it.
  bool utf8Sequence() {
    const unsigned char lead = static_cast<unsigned char>(*at_);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead >= 0xE1 && lead <= 0xEC) length = 3;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xEE && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else return false;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(at_[k]);
      if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return false;
    }
    at_ += length - 1;  // the loop steps past the last byte
    return true;
  }

  // Printable ASCII, UTF-8 and the short escapes; \u and control bytes give up.
  bool string() {
    if (*at_ != '"') return false;
    for (++at_;; ++at_) {
      const unsigned char c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c == '\\') {
        ++at_;
        if (!std::strchr("\"\\/bfnrt", *at_) || *at_ == '\0') return false;
        continue;
      }
      if (c >= 0x80) {
        if (!utf8Sequence()) return false;
        continue;
      }
      if (c < 0x20 || c == 0x7F) return false;
    }
  }

  // A number the full reader surely takes: at most 18 digits and a two-digit
  // exponent stay within a double. Longer ones may lie beyond it, which the
  // full reader refuses: those go to it.
  bool number() {
    constexpr int kLongest = 18;
    if (*at_ == '-') ++at_;
    int digits = 0;
    if (*at_ == '0') {
      ++at_;
    } else if (digit()) {
      while (digit()) ++at_, ++digits;
    } else {
      return false;
    }
    if (*at_ == '.') {
      ++at_;
      if (!digit()) return false;
      while (digit()) ++at_, ++digits;
    }
    if (*at_ == 'e' || *at_ == 'E') {
      ++at_;
      if (*at_ == '+' || *at_ == '-') ++at_;
      if (!digit()) return false;
      int exponentDigits = 0;
      while (digit()) ++at_, ++exponentDigits;
      if (exponentDigits > 2) return false;
    }
    return digits <= kLongest;
  }

  bool container(char close, bool members, int depth) {
    ++at_;
    space();
    if (*at_ == close) {
      ++at_;
      return true;
    }
    for (;;) {
      if (members) {
        if (!string()) return false;
        space();
        if (*at_ != ':') return false;
        ++at_;
        space();
      }
      if (!value(depth + 1)) return false;
      space();
      if (*at_ == ',') {
        ++at_;
        space();
        continue;
      }
      if (*at_ != close) return false;
      ++at_;
      return true;
    }
  }

  bool value(int depth) {
    switch (*at_) {
      case '{': return depth <= kDeepest && container('}', true, depth);
      case '[': return depth <= kDeepest && container(']', false, depth);
      case '"': return string();
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      default: return number();
    }
  }

  // null (0), true (1), false (0) or -?digits, at most nine, no fraction.
  bool statusNumber(std::int32_t& out) {
    if (literal("null")) return out = 0, true;
    if (literal("true")) return out = 1, true;
    if (literal("false")) return out = 0, true;
    const bool negative = *at_ == '-';
    if (negative) ++at_;
    if (!digit() || (*at_ == '0' && at_[1] >= '0' && at_[1] <= '9')) return false;
    std::int32_t magnitude = 0;
    int digits = 0;
    while (digit()) {
      if (++digits > 9) return false;
      magnitude = magnitude * 10 + (*at_ - '0');
      ++at_;
    }
    if (*at_ == '.' || *at_ == 'e' || *at_ == 'E') return false;
    out = negative ? -magnitude : magnitude;
    return true;
  }

  const char* at_;
};

}  // namespace

bool scanStatus(const char* text, std::int32_t& response, std::int32_t& extended) {
  if (!text) return false;
  return Scanner(text).answer(response, extended);
}

}  // namespace device
