/*
 * Converts between the host's tagged values and the driver's UTF-8 strings, integers and doubles.
 * Reading goes by the tag: texts pass through hostLength and readTextOf, numbers through numberOf,
 * which both number readers share so that they accept the same tags. Writing allocates text from
 * the host's memory manager, while whole numbers go straight into the parameter. Failures come
 * back as a false, a null, an empty optional or a Given value.
 */
#include "addin/host_values.h"

#include <cmath>
#include <cstring>

#include "platform/utf.h"

namespace addin {

// A null pointer gives an empty text, not a failure; an empty optional means the UTF-16 did not
// convert.
std::optional<std::string> toUtf8(const WCHAR_T* text) {
  if (!text) return std::string();
  size_t length = 0;
  while (text[length] != 0) ++length;
  bool ok = true;
  std::string out = platform::utf16ToUtf8(WideString(text, length), &ok);
  if (!ok) return std::nullopt;
  return out;
}

std::optional<WideString> toWide(const char* text, size_t bytes) {
  bool ok = true;
  WideString out = platform::utf8ToUtf16(std::string(text ? text : "", text ? bytes : 0), &ok);
  if (!ok) return std::nullopt;
  return out;
}

// A count of 0 stands for the text's length plus its terminator. A buffer passed in must hold that
// many units, because all of them are cleared first; one allocated here with new[] belongs to the
// caller. The result ends in a zero only if count exceeds the length: "abcd" with count 5 copies 4
// and keeps the zero.
size_t copyWide(WCHAR_T** buffer, const WCHAR_T* text, size_t count) {
  size_t length = 0;
  if (text)
    while (text[length] != 0) ++length;
  if (count == 0) count = length + 1;
  if (!*buffer) *buffer = new WCHAR_T[count];
  std::memset(*buffer, 0, count * sizeof(WCHAR_T));
  size_t copied = 0;
  for (; copied < count && copied < length; ++copied) (*buffer)[copied] = text[copied];
  return copied;
}

namespace {
// Characters before the first zero.
size_t untilZero(const WideString& text) {
  size_t n = text.find(WCHAR_T(0));
  return n == WideString::npos ? text.size() : n;
}
}  // namespace

bool setStringParam(IMemoryManager* memory, tVariant* param, const std::string& text) {
  if (!memory || !param) return false;
  // Measured up to the first zero byte, so "ab", a zero and "cd" is written as the two characters
  // "ab".
  const std::optional<WideString> converted = toWide(text.c_str(), std::strlen(text.c_str()));
  if (!converted) return false;
  const WideString& wide = *converted;
  size_t n = untilZero(wide);
  void* block = nullptr;
  // The length travels in wstrLen, so no room is asked for a terminator. An empty text asks for 0
  // bytes, and a null block is then accepted.
  if (!memory->AllocMemory(&block, static_cast<unsigned long>(n * sizeof(WCHAR_T))) ||
      (!block && n != 0))
    return false;
  if (n) std::memcpy(block, wide.data(), n * sizeof(WCHAR_T));
  // The parameter is changed only after the block is filled, so each failure above leaves it
  // untouched.
  param->wstr.pwstrVal = static_cast<WCHAR_T*>(block);
  param->wstr.wstrLen = static_cast<uint32_t>(n);
  param->vt = VTYPE_PWSTR;
  return true;
}

WCHAR_T* allocHostText(IMemoryManager* memory, const std::string& text) {
  if (!memory) return nullptr;
  const std::optional<WideString> converted = toWide(text);
  if (!converted) return nullptr;
  const WideString& wide = *converted;
  size_t n = untilZero(wide);
  void* block = nullptr;
  // Unlike setStringParam, this returns a bare pointer with no length beside it. The terminator
  // therefore needs its own unit, and even an empty text must get a block.
  if (!memory->AllocMemory(&block, static_cast<unsigned long>((n + 1) * sizeof(WCHAR_T))) || !block)
    return nullptr;
  std::memcpy(block, wide.data(), n * sizeof(WCHAR_T));
  static_cast<WCHAR_T*>(block)[n] = 0;
  return static_cast<WCHAR_T*>(block);
}

namespace {

// Characters of a host text: its stored length, or up to the first zero when
// the length is 0. An embedded zero ends the text, unless `keepZeros`.
template <typename Char>
bool hostLength(const Char* text, uint32_t stored, bool keepZeros, size_t& n) {
  n = 0;
  // A null pointer is an empty text when its length is 0, and unreadable when a length is claimed
  // for it.
  if (!text) return stored == 0;
  // With no stored length the text must end in a zero, since nothing else stops the scan;
  // keepZeros has no effect here.
  if (stored == 0) {
    while (text[n] != 0) ++n;
  } else if (keepZeros) {
    // For "ab", a zero and "cd" stored as 5, this gives 5, while the branch below stops at 2.
    n = stored;
  } else {
    while (n < stored && text[n] != 0) ++n;
  }
  return true;
}

// The number a parameter holds: an integer kind as `whole`, a finite real as
// `real`; anything else (an unsigned beyond 63 bits included) is no number.
enum class Number { none, whole, real };

Number numberOf(const tVariant& p, int64_t& whole, double& real) {
  switch (p.vt) {
    case VTYPE_I1: whole = p.i8Val; return Number::whole;
    case VTYPE_I2: whole = p.shortVal; return Number::whole;
    case VTYPE_I4:
    case VTYPE_INT: whole = p.lVal; return Number::whole;
    case VTYPE_I8: whole = p.llVal; return Number::whole;
    case VTYPE_UI1: whole = p.ui8Val; return Number::whole;
    case VTYPE_UI2: whole = p.ushortVal; return Number::whole;
    case VTYPE_UI4: whole = p.ulVal; return Number::whole;
    case VTYPE_UI8:
    case VTYPE_UINT:
      // A larger value would not fit the signed result, so it is refused instead of turning
      // negative.
      if (p.ullVal > static_cast<uint64_t>(INT64_MAX)) return Number::none;
      whole = static_cast<int64_t>(p.ullVal);
      return Number::whole;
    case VTYPE_R4: real = p.fltVal; break;
    case VTYPE_R8: real = p.dblVal; break;
    default: return Number::none;
  }
  // Reached by the two real tags alone; NaN and the infinities count as no number.
  return std::isfinite(real) ? Number::real : Number::none;
}

// 2^63: the first double beyond the 64-bit range.
constexpr double kTwoTo63 = 9223372036854775808.0;

driver::Given readTextOf(const tVariant& param, std::string& out, bool keepZeros) {
  out.clear();
  // Starts true because an empty UTF-16 text skips the conversion and must still read as given.
  bool ok = true;
  switch (param.vt) {
    case VTYPE_EMPTY:
    case VTYPE_NULL:
      // A parameter left empty reads as an empty text, so callers cannot tell it from "" by the
      // Given value.
      return driver::Given::Yes;
    // Converted straight from the host's characters: a document is held
    // once more, not twice.
    case VTYPE_PWSTR: {
      size_t n = 0;
      if (!hostLength(param.wstr.pwstrVal, param.wstr.wstrLen, keepZeros, n)) return driver::Given::WrongKind;
      if (n > 0) out = platform::utf16ToUtf8(param.wstr.pwstrVal, n, &ok);
      break;
    }
    case VTYPE_PSTR: {
      size_t n = 0;
      if (!hostLength(param.str.pstrVal, param.str.strLen, keepZeros, n)) return driver::Given::WrongKind;
      out.assign(param.str.pstrVal ? param.str.pstrVal : "", n);
      ok = platform::isUtf8(out);
      break;
    }
    default:
      return driver::Given::WrongKind;
  }
  if (!ok) {
    // The 8-bit case has already copied its bytes into out, so they are dropped here and no
    // unconverted text reaches the caller.
    out.clear();
    return driver::Given::Unconvertible;
  }
  return driver::Given::Yes;
}

}  // namespace

driver::Given readText(const tVariant& param, std::string& out) { return readTextOf(param, out, false); }

driver::Given readDocumentText(const tVariant& param, std::string& out) { return readTextOf(param, out, true); }

bool readWholeNumber(const tVariant& param, int64_t& out) {
  out = 0;
  int64_t whole = 0;
  double real = 0;
  switch (numberOf(param, whole, real)) {
    case Number::whole: out = whole; return true;
    case Number::real:
      // A real is taken when it has no fraction and fits 64 bits: 3.0 gives 3 and 3.5 is refused.
      // The upper bound is exclusive because -2^63 fits and 2^63 does not; casting a double
      // outside the range would be undefined.
      if (std::trunc(real) != real || real < -kTwoTo63 || real >= kTwoTo63) return false;
      out = static_cast<int64_t>(real);
      return true;
    case Number::none: break;
  }
  return false;
}

bool readAmount(const tVariant& param, double& out) {
  out = 0;
  int64_t whole = 0;
  double real = 0;
  switch (numberOf(param, whole, real)) {
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    case Number::whole: out = static_cast<double>(whole); return true;
    case Number::real: out = real; return true;
    case Number::none: break;
  }
  return false;
}

// Keeps the tag the host passed when the value fits it, and otherwise changes the tag to one that
// holds it. With a VTYPE_UI1 parameter, 200 stays VTYPE_UI1, but 300 breaks out of the switch and
// is stored as VTYPE_I4.
void writeWholeNumber(tVariant& param, int64_t value) {
  auto fits = [value](int64_t low, int64_t high) { return value >= low && value <= high; };
  switch (param.vt) {
    case VTYPE_I1: if (fits(INT8_MIN, INT8_MAX)) { param.i8Val = static_cast<int8_t>(value); return; } break;
    case VTYPE_I2: if (fits(INT16_MIN, INT16_MAX)) { param.shortVal = static_cast<int16_t>(value); return; } break;
    case VTYPE_I4:
    case VTYPE_INT: if (fits(INT32_MIN, INT32_MAX)) { param.lVal = static_cast<int32_t>(value); return; } break;
    case VTYPE_I8:
    case VTYPE_UINT: param.llVal = value; return;
    case VTYPE_UI1: if (fits(0, UINT8_MAX)) { param.ui8Val = static_cast<uint8_t>(value); return; } break;
    case VTYPE_UI2: if (fits(0, UINT16_MAX)) { param.ushortVal = static_cast<uint16_t>(value); return; } break;
    case VTYPE_UI4: if (fits(0, UINT32_MAX)) { param.ulVal = static_cast<uint32_t>(value); return; } break;
    case VTYPE_UI8: if (value >= 0) { param.ullVal = static_cast<uint64_t>(value); return; } break;
    // Real tags are kept without a range check, so a large value may lose low digits: 16777217 is
    // stored in a float as 16777216.
    case VTYPE_R4: param.fltVal = static_cast<float>(value); return;
    case VTYPE_R8: param.dblVal = static_cast<double>(value); return;
    default: break;
  }
  // Also reached by tags that hold no number, such as VTYPE_EMPTY. 5000000000 is beyond 32 bits
  // and becomes VTYPE_I8.
  if (fits(INT32_MIN, INT32_MAX)) {
    param.vt = VTYPE_I4;
    param.lVal = static_cast<int32_t>(value);
  } else {
    param.vt = VTYPE_I8;
    param.llVal = value;
  }
}

}  // namespace addin
