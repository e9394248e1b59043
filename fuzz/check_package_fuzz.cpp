// The receipt package reader over any text: never fails, yields one
// position per child element of Positions at most, and gives the C run-time
// locale back as it found it.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "xml/check_package.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A locale that writes decimal commas, where the system has one: the
  // reader must read points all the same and put it back.
  if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) std::setlocale(LC_ALL, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const xml::CheckPackage package(text);
  if (before != std::setlocale(LC_ALL, nullptr)) std::abort();
  std::size_t elements = 0;
  for (char c : text) elements += c == '<';
  if (package.positions.size() > elements) std::abort();
  for (const xml::CheckItem& item : package.positions)
    if (item.kind < 0 || item.kind > 5) std::abort();
  return 0;
}
