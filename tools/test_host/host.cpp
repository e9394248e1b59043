/*
 * Plays the host's side for an add-in: converts text, hands out memory and loads the add-in's
 * exports. The add-in reaches MemoryManager through a table of function pointers, which the
 * constructor stores in the object. alloc and release keep the live map in step with the blocks
 * handed out, and the destructor frees what is left in it.
 */
#include "host.h"

#include <cstdlib>

#include "loader.h"

namespace th {

std::string utf8(const char16_t* text, size_t length) {
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    uint32_t c = text[i];
    // A pair becomes one code point: 0xD834 0xDD1E gives 0x10000 + 0xD000 + 0x11E = 0x1D11E.
    // Checking i + 1 first keeps the look-ahead inside the given length.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string utf8(const char16_t* text) {
  size_t n = 0;
  if (text)
    while (text[n]) ++n;
  return text ? utf8(text, n) : std::string();
}

// Expects well-formed UTF-8: the lead byte alone decides how many bytes follow, and their top bits
// are dropped unchecked.
std::u16string utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    uint32_t c;
    int extra;
    if (b < 0x80) { c = b; extra = 0; }
    else if (b < 0xE0) { c = b & 0x1F; extra = 1; }
    else if (b < 0xF0) { c = b & 0x0F; extra = 2; }
    else { c = b & 0x07; extra = 3; }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    if (c >= 0x10000) {
      c -= 0x10000;
      // 0x1F600 less 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// The order of entries is the binary contract: alloc sits at index 2 when TH_SLOT_BASE is 2 and at
// index 1 otherwise, with release right after it. The placeholders only hold the places before
// them.
struct ManagerTable {
  static void TH_CC placeholder(MemoryManager*) {}
  static void* const* get() {
    // Static, because the managers share the table and keep a pointer to it after get returns.
    static void* const table[] = {
#if TH_SLOT_BASE == 2
        reinterpret_cast<void*>(&placeholder),
#endif
        reinterpret_cast<void*>(&placeholder),
        reinterpret_cast<void*>(&MemoryManager::alloc),
        reinterpret_cast<void*>(&MemoryManager::release),
    };
    return table;
  }
};

MemoryManager::MemoryManager() : table(ManagerTable::get()) {}

MemoryManager::~MemoryManager() {
  for (auto& block : live) std::free(block.first);
}

bool TH_CC MemoryManager::alloc(MemoryManager* self, void** memory, unsigned long bytes) {
  // A simulated refusal uses up one of the planned failures and leaves *memory and the books
  // untouched.
  if (self->failures > 0) {
    --self->failures;
    return false;
  }
  // malloc(0) may return null, which would look like a refusal, so an empty request takes one byte
  // while live still records 0.
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block) return false;
  self->live[block] = bytes;
  // Counts successful allocations in total; release does not lower it.
  ++self->count;
  *memory = block;
  return true;
}

void TH_CC MemoryManager::release(MemoryManager* self, void** memory) {
  // erase answers 0 for a pointer this manager did not hand out or has already released, so such a
  // call changes nothing.
  if (memory && *memory && self->live.erase(*memory)) {
    std::free(*memory);
    *memory = nullptr;
  }
}

bool Library::load(const std::string& path, std::string& error) {
  handle = loadLibrary(path);
  if (!handle) {
    error = "cannot load " + path + ": " + loadError();
    return false;
  }
  getClassNames = reinterpret_cast<GetClassNamesFn>(findExport(handle, "GetClassNames"));
  getClassObject = reinterpret_cast<GetClassObjectFn>(findExport(handle, "GetClassObject"));
  destroyObject = reinterpret_cast<DestroyObjectFn>(findExport(handle, "DestroyObject"));
  if (!getClassNames || !getClassObject || !destroyObject) {
    error = "an export is missing";
    return false;
  }
  return true;
}

}  // namespace th
