#include "till.h"

#include <cstdlib>
#include <vector>

namespace bench {

struct HostMemoryTable {
  static void TH_CC placeholder(HostMemory*) {}
  static void* const* get() {
    static void* const table[] = {
        reinterpret_cast<void*>(&placeholder),  // two destructor slots (GCC's layout)
        reinterpret_cast<void*>(&placeholder),
        reinterpret_cast<void*>(&HostMemory::alloc),
        reinterpret_cast<void*>(&HostMemory::free),
    };
    return table;
  }
};

HostMemory::HostMemory() : table(HostMemoryTable::get()) {}

HostMemory::~HostMemory() {
  for (auto& block : live) std::free(block.first);
}

bool TH_CC HostMemory::alloc(HostMemory* self, void** memory, unsigned long bytes) {
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block) return false;
  self->live[block] = bytes;
  *memory = block;
  return true;
}

void TH_CC HostMemory::free(HostMemory* self, void** memory) {
  if (memory && *memory) {
    self->release(*memory);
    *memory = nullptr;
  }
}

void HostMemory::release(void* block) {
  if (live.erase(block)) std::free(block);
}

namespace {
int connection;  // the host's connection object: kept by the add-in, never called
}

Till::Till(th::Library& library, HostMemory& memory, const std::string& serial)
    : library(library), memory(memory) {
  library.getClassObject(u"AddInZelvar", &object);
  component = th::Component(object);
  component.setMemManager(memory.object());
  component.init(&connection);
  setParameter("Serial", serial);
  setParameter("Ipaddr", "127.0.0.20");
}

Till::~Till() {
  if (object) {
    component.done();
    library.destroyObject(&object);
  }
}

bool Till::setParameter(const std::string& name, const std::string& value) {
  return call(u"SetParameter", {name, value}, 2);
}

bool Till::call(const char16_t* method, const std::vector<std::string>& texts, long count,
                std::vector<std::string>* outputs) {
  std::vector<std::u16string> storage;
  storage.reserve(texts.size());
  for (const std::string& t : texts) storage.push_back(th::utf16(t));
  std::vector<th::Variant> params(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < storage.size() && i < params.size(); ++i) params[i].setText(storage[i]);
  th::Variant result;
  const bool called = component.callAsFunc(component.findMethod(method), &result, params.data(), count);
  if (outputs) outputs->clear();
  for (std::size_t i = storage.size(); i < params.size(); ++i) {
    th::Variant& p = params[i];
    if (p.vt() == th::VT_PWSTR && p.text()) {
      if (outputs) outputs->push_back(p.textUtf8());
      memory.release(p.text());
    } else if (outputs) {
      outputs->push_back(std::string());
    }
  }
  return called && result.vt() == th::VT_BOOL && result.boolean();
}

long Till::lastError() {
  th::Variant p[1];
  th::Variant r;
  component.callAsFunc(component.findMethod(u"GetLastError"), &r, p, 1);
  if (p[0].vt() == th::VT_PWSTR && p[0].text()) memory.release(p[0].text());
  return r.i4();
}

bool Till::open() {
  std::vector<std::string> out;
  if (!call(u"Open", {}, 1, &out)) return false;
  id = out.empty() ? std::string() : out[0];
  return !id.empty();
}

bool Till::close() { return call(u"Close", {id}, 1); }

bool Till::processCheck(const std::string& package, std::string* output) {
  std::vector<std::string> out;
  // The second argument is not read by the driver; the host passes a flag.
  const bool ok = call(u"ProcessCheck", {id, "", package}, 4, &out);
  if (output) *output = out.empty() ? std::string() : out.back();
  return ok;
}

}  // namespace bench
