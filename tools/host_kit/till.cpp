/*
 * Drives one component as a host would: creates it, gives it an allocator, calls its methods by
 * name and collects the texts it returns. Texts going in stay in storage owned here, while texts
 * coming out are copied and their blocks released to the memory manager. open keeps the identifier
 * that close, withOutput and processCheck then send as the first argument. The library and the
 * memory manager are held by reference and must outlive the Till.
 */
#include "host_kit/till.h"

namespace host_kit {

namespace {
int connection;  // the host's connection object: kept by the add-in, never called
}

Till::Till(Library& library, MemoryManager& memory) : library(library), memory(memory) {
  library.getClassObject(u"AddInZelvar", &object);
  comp = Component(object);
  comp.setMemManager(memory.object());
}

// The delegated constructor has already passed the memory manager, so the component has its
// allocator before Init and the parameters.
Till::Till(Library& library, MemoryManager& memory, const std::string& serial, const std::string& address)
    : Till(library, memory) {
  comp.init(&connection);
  setParameter("Serial", serial);
  setParameter("Ipaddr", address);
}

Till::~Till() {
  if (!object) return;
  // Must come before destroyObject, which ends the object that comp still points to.
  comp.done();
  library.destroyObject(&object);
}

bool Till::setParameter(const std::string& name, const std::string& value) {
  return call(u"SetParameter", {textArg(name), textArg(value)});
}

Variant Till::text(const std::string& value) {
  // A deque does not move its elements on push_back, so records made earlier keep pointing at
  // valid text.
  texts.push_back(toUtf16(value));
  Variant v;
  v.setText(texts.back());
  return v;
}

bool Till::call(const char16_t* method, Variant* params, long count) {
  Variant result;
  // True needs both an accepted call and a boolean true as its result; a result of another type
  // counts as false.
  return comp.callAsFunc(comp.findMethod(method), &result, params, count) && result.vt() == kBool &&
         result.boolean();
}

bool Till::call(const char16_t* method, std::vector<Variant>& params) {
  return call(method, params.data(), static_cast<long>(params.size()));
}

bool Till::call(const char16_t* method, const std::vector<HostArg>& args, std::vector<std::string>* outputs) {
  std::vector<std::u16string> storage;
  // The records point into these strings. Growing the vector would move them, and a short string
  // keeps its characters inside itself, so its address would change. At most one text is added per
  // argument, so this capacity is enough.
  storage.reserve(args.size());
  std::vector<Variant> params(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    const HostArg& a = args[i];
    Variant& p = params[i];
    switch (a.kind) {
      case HostArg::Text:
        storage.push_back(toUtf16(a.text));
        p.setText(storage.back());
        break;
      case HostArg::Whole:
        p.vt() = kI4;
        // A double holds every 32-bit integer exactly, so wholeArg(3) comes back as 3.
        p.i4() = static_cast<std::int32_t>(a.number);
        break;
      case HostArg::Amount:
        p.vt() = kR8;
        p.r8() = a.number;
        break;
      case HostArg::Out:
        break;
    }
  }
  const bool answered = call(method, params);
  if (outputs) outputs->clear();
  // Runs even when the call was refused, so texts it wrote are still released. An out-argument
  // without text adds an empty string, which keeps outputs aligned with the Out arguments.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].kind != HostArg::Out) continue;
    Variant& p = params[i];
    const bool isText = p.vt() == kPwstr && p.wideText();
    if (outputs) outputs->push_back(isText ? p.textUtf8() : std::string());
    // Released only after textUtf8 has made its copy.
    if (isText) memory.release(p.wideText());
  }
  return answered;
}

long Till::lastError(std::string* message) {
  Variant p[1];
  Variant r;
  comp.callAsFunc(comp.findMethod(u"GetLastError"), &r, p, 1);
  const bool isText = p[0].vt() == kPwstr && p[0].wideText();
  if (message) *message = isText ? p[0].textUtf8() : std::string();
  // Released even when the caller did not ask for the message.
  if (isText) memory.release(p[0].wideText());
  return r.i4();
}

bool Till::open() {
  std::vector<std::string> out;
  const bool ok = call(u"Open", {outArg()}, &out);
  // Replaced on each attempt, so a failed open does not keep the previous identifier.
  id = out.empty() ? std::string() : out[0];
  return ok && !id.empty();
}

bool Till::close() { return call(u"Close", {textArg(id)}); }

bool Till::withOutput(const char16_t* method, const std::vector<std::string>& texts, std::string& output) {
  // The order is identifier, texts, output: processCheck sends four arguments, {id, "", package,
  // out}.
  std::vector<HostArg> args{textArg(id)};
  for (const std::string& t : texts) args.push_back(textArg(t));
  args.push_back(outArg());
  std::vector<std::string> out;
  const bool ok = call(method, args, &out);
  output = out.empty() ? std::string() : out.back();
  return ok;
}

bool Till::processCheck(const std::string& package, std::string* output) {
  std::string out;
  // The second argument is not read by the driver; the host passes a flag.
  const bool ok = withOutput(u"ProcessCheck", {"", package}, out);
  if (output) *output = out;
  return ok;
}

}  // namespace host_kit
