#pragma once
// Every kind of value a hostile host can put into a parameter: each tag over
// stale bytes, numbers that look like a device handle, texts of both widths
// with and without their zero, broken, empty, and 1 MB and 10 MB long.
#include <memory>
#include <string>
#include <vector>

#include "host/variant.h"

// Buffers a value points into, kept for the span of one call.
struct ValueStore {
  std::vector<std::unique_ptr<WCHAR_T[]>> wide;
  std::vector<std::unique_ptr<char[]>> narrow;
  std::vector<std::unique_ptr<tVariant>> inner;
};

// Whether the value, read as a device identifier, names the open device;
// Unconvertible: a text of a text tag that is no valid UTF-16 or UTF-8.
enum class Names { Yes, No, Either, Unconvertible };

struct ValueKind {
  const char* name;
  Names namesDevice;
  // Fills the value; `id` is the open device's identifier ("zelvar3").
  void (*make)(tVariant& value, ValueStore& store, const std::string& id);
};

const std::vector<ValueKind>& valueKinds();

// Union and element count filled with a pattern no valid pointer has.
void fillStale(tVariant& value);
// A UTF-16 text with its stored length; `terminated` adds a zero after it.
void wideText(tVariant& value, ValueStore& store, const std::u16string& text, bool terminated = true);
