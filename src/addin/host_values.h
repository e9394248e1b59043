#pragma once
// Reading host values and handing texts to the host.
#include <cstdint>
#include <optional>
#include <string>

#include "driver/connection.h"
#include "host/memory_manager.h"
#include "host/variant.h"
#include "platform/wide.h"

namespace addin {

using WideString = platform::WideString;

// UTF-16 up to the first zero character, to UTF-8. Null gives "". Nothing
// for a text that is not valid UTF-16.
std::optional<std::string> toUtf8(const WCHAR_T* text);
// UTF-8 of the given byte length to UTF-16; nothing for a text that is not UTF-8.
std::optional<WideString> toWide(const char* text, size_t bytes);
inline std::optional<WideString> toWide(const std::string& text) { return toWide(text.data(), text.size()); }

// Copies up to count characters (0: the text's length plus one) into buffer,
// zero-filled first; allocates the buffer with new[] when it is null.
size_t copyWide(WCHAR_T** buffer, const WCHAR_T* text, size_t count = 0);

// Writes UTF-8 text (up to its first zero byte) into a host parameter as
// UTF-16 in host memory; false when the host's memory refuses it or the text
// is not UTF-8.
bool setStringParam(IMemoryManager* memory, tVariant* param, const std::string& text);
// UTF-16 text in host memory with its terminating zero, or null (also for a
// text that is not UTF-8).
WCHAR_T* allocHostText(IMemoryManager* memory, const std::string& text);

// Host arguments are read by their tag only: nothing reads through a pointer
// its tag does not promise. Each number reader answers false for a value it
// cannot take, each text reader how the text was given; a value not taken
// leaves `out` empty or 0.

// A text argument. VTYPE_PWSTR: UTF-16 up to its stored length (0: up to its
// first zero character), VTYPE_PSTR: UTF-8 bytes likewise; both stop at an
// embedded zero. VTYPE_EMPTY and VTYPE_NULL: the empty text. Any other tag, or
// a null pointer with a non-zero length: Given::WrongKind. A text of a text tag
// that does not convert: Given::Unconvertible, which ends the call as bad input.
driver::Given readText(const tVariant& param, std::string& out);
// An XML document argument: as readText, but a stored length is read whole,
// zeros included, so that the document's reader sees a zero and refuses the
// text rather than reading the part before it.
driver::Given readDocumentText(const tVariant& param, std::string& out);
// A whole number: every integer kind as its value (VTYPE_INT 32-bit, VTYPE_UINT
// 64-bit as it is written); VTYPE_R4/VTYPE_R8 only when they hold a whole
// number that a 64-bit integer can hold.
bool readWholeNumber(const tVariant& param, int64_t& out);
// An amount: every integer kind as its value, VTYPE_R4/VTYPE_R8 when finite.
bool readAmount(const tVariant& param, double& out);
// A whole number into a parameter: by the host's tag when it is a number kind
// (VTYPE_I2 stays 16-bit, VTYPE_R8 gets a double, ...); any other tag becomes
// VTYPE_I4. A value the host's kind cannot hold is written as VTYPE_I4, or
// VTYPE_I8 beyond 32 bits. VTYPE_UINT is written as 64 bits with its sign.
void writeWholeNumber(tVariant& param, int64_t value);

}  // namespace addin
