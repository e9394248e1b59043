/*
 * Plays the host's part of the binary interface: HostMemory hands out blocks and records them in
 * live, while Till turns HostArg values into variants, calls the add-in's methods by name and
 * copies the results back. Returned texts are released through the same HostMemory, so it has to
 * outlive the Till that refers to it. open stores the id that close and processCheck send, so it
 * comes before them.
 */
#include "till.h"

#include <cstdlib>
#include <vector>

namespace bench {

struct HostMemoryTable {
  static void TH_CC placeholder(HostMemory*) {}
  static void* const* get() {
    // The slot order is the interface: alloc must stay at index 2 and free at index 3, behind the
    // two destructor slots.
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
  // malloc(0) may return null, which would look like a failed allocation, so a request for 0 bytes
  // takes 1; live still records 0.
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
  // erase returns 0 for a block that is not in live, so an unknown or already released pointer is
  // left alone.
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
  return call(u"SetParameter", {textArg(name), textArg(value)});
}

bool Till::call(const char16_t* method, const std::vector<HostArg>& args,
                std::vector<std::string>* outputs) {
  std::vector<std::u16string> storage;
  // Reserving room for every argument keeps the strings from moving as later ones are pushed, so a
  // text given to setText stays at its address through the call.
  storage.reserve(args.size());
  std::vector<th::Variant> params(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    const HostArg& a = args[i];
    th::Variant& p = params[i];
    switch (a.kind) {
      case HostArg::Text:
        storage.push_back(th::utf16(a.text));
        p.setText(storage.back());
        break;
      case HostArg::Whole:
        p.vt() = th::VT_I4;
        p.i4() = static_cast<int32_t>(a.number);
        break;
      case HostArg::Amount:
        p.vt() = th::VT_R8;
        p.r8() = a.number;
        break;
      case HostArg::Out:
        break;
    }
  }
  th::Variant result;
  const bool called = component.callAsFunc(component.findMethod(method), &result, params.data(),
                                           static_cast<long>(params.size()));
  if (outputs) outputs->clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    // When outputs is given, each Out argument adds one entry, empty if no text came back, so
    // entries follow the order of the Out arguments. The text is copied before its block is
    // released.
    if (args[i].kind != HostArg::Out) continue;
    th::Variant& p = params[i];
    const bool isText = p.vt() == th::VT_PWSTR && p.text();
    if (outputs) outputs->push_back(isText ? p.textUtf8() : std::string());
    if (isText) memory.release(p.text());
  }
  return called && result.vt() == th::VT_BOOL && result.boolean();
}

long Till::lastError() {
  th::Variant p[1];
  th::Variant r;
  component.callAsFunc(component.findMethod(u"GetLastError"), &r, p, 1);
  // The text output is not used here, but its block would stay in live if it were not released.
  if (p[0].vt() == th::VT_PWSTR && p[0].text()) memory.release(p[0].text());
  return r.i4();
}

bool Till::open() {
  std::vector<std::string> out;
  if (!call(u"Open", {outArg()}, &out)) return false;
  id = out.empty() ? std::string() : out[0];
  return !id.empty();
}

bool Till::close() { return call(u"Close", {textArg(id)}); }

bool Till::processCheck(const std::string& package, std::string* output) {
  std::vector<std::string> out;
  // The second argument is not read by the driver; the host passes a flag.
  const bool ok =
      call(u"ProcessCheck", {textArg(id), textArg(""), textArg(package), outArg()}, &out);
  if (output) *output = out.empty() ? std::string() : out.back();
  return ok;
}

}  // namespace bench
