#include "addin/host_values.h"

#include <cstring>

#include "platform/utf.h"

namespace addin {

std::string toUtf8(const WCHAR_T* text) {
  if (!text) return {};
  size_t length = 0;
  while (text[length] != 0) ++length;
  bool ok = true;
  std::string out = platform::utf16ToUtf8(WideString(text, length), &ok);
  if (!ok) throw BadHostText();
  return out;
}

WideString toWide(const char* text, size_t bytes) {
  bool ok = true;
  WideString out = platform::utf8ToUtf16(std::string(text ? text : "", text ? bytes : 0), &ok);
  if (!ok) throw BadHostText();
  return out;
}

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
  WideString wide = toWide(text.c_str(), std::strlen(text.c_str()));
  size_t n = untilZero(wide);
  void* block = nullptr;
  if (!memory->AllocMemory(&block, static_cast<unsigned long>(n * sizeof(WCHAR_T))) ||
      (!block && n != 0))
    return false;
  if (n) std::memcpy(block, wide.data(), n * sizeof(WCHAR_T));
  param->wstr.pwstrVal = static_cast<WCHAR_T*>(block);
  param->wstr.wstrLen = static_cast<uint32_t>(n);
  param->vt = VTYPE_PWSTR;
  return true;
}

WCHAR_T* allocHostText(IMemoryManager* memory, const std::string& text) {
  if (!memory) return nullptr;
  WideString wide = toWide(text);
  size_t n = untilZero(wide);
  void* block = nullptr;
  if (!memory->AllocMemory(&block, static_cast<unsigned long>((n + 1) * sizeof(WCHAR_T))) || !block)
    return nullptr;
  std::memcpy(block, wide.data(), n * sizeof(WCHAR_T));
  static_cast<WCHAR_T*>(block)[n] = 0;
  return static_cast<WCHAR_T*>(block);
}

std::string readText(const tVariant& param) { return toUtf8(param.wstr.pwstrVal); }

bool readTaggedText(const tVariant& param, std::string& out) {
  switch (param.vt) {
    case VTYPE_PSTR:
      out = param.str.pstrVal ? std::string(param.str.pstrVal, std::strlen(param.str.pstrVal)) : "";
      return true;
    case VTYPE_PWSTR:
      out = toUtf8(param.wstr.pwstrVal);
      return true;
    default:
      out.clear();
      return false;
  }
}

int32_t readWholeNumber(const tVariant& param) {
  return param.vt == VTYPE_I2 ? param.shortVal : param.lVal;
}

double readAmount(const tVariant& param) {
  switch (param.vt) {
    case VTYPE_I4: return param.lVal;
    case VTYPE_R4: return param.fltVal;
    case VTYPE_R8: return param.dblVal;
    default: return 0.0;
  }
}

void writeWholeNumber(tVariant& param, int64_t value) {
  switch (param.vt) {
    case VTYPE_I2: param.shortVal = static_cast<int16_t>(value); break;
    case VTYPE_I4: param.lVal = static_cast<int32_t>(value); break;
    case VTYPE_UINT: param.llVal = value; break;
    default: break;
  }
}

}  // namespace addin
