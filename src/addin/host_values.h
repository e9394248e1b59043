#pragma once
// Reading host values and handing texts to the host.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "host/memory_manager.h"
#include "host/variant.h"
#include "platform/wide.h"

namespace addin {

using WideString = platform::WideString;

// A host text that is not valid UTF-16 (or a narrow text that is not UTF-8).
// Thrown inside the component only; the dispatch turns it into a failed call.
struct BadHostText : std::runtime_error {
  BadHostText() : std::runtime_error("host text cannot be converted") {}
};

// UTF-16 up to the first zero character, to UTF-8. Null gives "".
std::string toUtf8(const WCHAR_T* text);
// UTF-8 of the given byte length to UTF-16.
WideString toWide(const char* text, size_t bytes);
inline WideString toWide(const std::string& text) { return toWide(text.data(), text.size()); }

// Copies up to count characters (0: the text's length plus one) into buffer,
// zero-filled first; allocates the buffer with new[] when it is null.
size_t copyWide(WCHAR_T** buffer, const WCHAR_T* text, size_t count = 0);

// Writes UTF-8 text into a host parameter as UTF-16 in host memory.
bool setStringParam(IMemoryManager* memory, tVariant* param, const std::string& text);
// UTF-16 text in host memory with its terminating zero, or null.
WCHAR_T* allocHostText(IMemoryManager* memory, const std::string& text);

// A text argument: the UTF-16 text the parameter points to, whatever its tag.
std::string readText(const tVariant& param);
// A text argument that may come narrow: false when the tag is neither text kind.
bool readTaggedText(const tVariant& param, std::string& out);
// A whole number: VTYPE_I2 as 16 bits, anything else as 32 bits.
int32_t readWholeNumber(const tVariant& param);
// An amount: VTYPE_I4, VTYPE_R4 or VTYPE_R8 as a double, anything else 0.
double readAmount(const tVariant& param);
// A whole number into a parameter by the tag the host gave it; the tag stays.
void writeWholeNumber(tVariant& param, int64_t value);

}  // namespace addin
