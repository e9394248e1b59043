/*
 * Drives one add-in through its C exports and its component. Calls must come in the order load,
 * init, then find and call, because init fills the catalogue that the later ones search. A call
 * turns arguments into variants, runs the method, copies the results out and then asks
 * GetLastError for the code. Texts the add-in hands over are copied to std::string and given back
 * to the memory manager, which the component uses until it is destroyed.
 */
#include "addin_session.h"

#include "host_kit/library.h"
#include "host_kit/utf.h"
#include "system.h"
#include "texts.h"

namespace zc {

using namespace host_kit;

AddinSession::~AddinSession() {
  // Runs before the members are destroyed, so memory still exists while the component goes. After
  // a failed load object is null and nothing is called.
  if (object && destroyObject) destroyObject(&object);
}

bool AddinSession::load(const std::string& path, std::string& error) {
  library = loadLibrary(path);
  if (!library) {
    error = say(Say::AddinDoesNotLoad, {path, loadError()});
    return false;
  }
  using Names = const char16_t* (*)();
  using Create = long (*)(const char16_t*, void**);
  auto names = reinterpret_cast<Names>(findExport(library, "GetClassNames"));
  auto create = reinterpret_cast<Create>(findExport(library, "GetClassObject"));
  destroyObject = reinterpret_cast<long (*)(void**)>(findExport(library, "DestroyObject"));
  if (!names || !create || !destroyObject) {
    destroyObject = nullptr;
    error = say(Say::NotAnAddin, {path});
    return false;
  }
  std::string className = toUtf8(names());
  // Class names are separated by '|' and the first is taken: "A|B" gives "A". Without a '|' find
  // returns npos and the whole text stays.
  className = className.substr(0, className.find('|'));
  const std::u16string wideName = toUtf16(className);
  // Creation reports failure as 0, but the pointer is checked too, since everything later calls
  // through it.
  if (className.empty() || !create(wideName.c_str(), &object) || !object) {
    object = nullptr;
    error = say(Say::NoComponent, {path, className});
    return false;
  }
  component = Component(object);
  // Comes before init, as the method names read there are released through this manager.
  component.setMemManager(memory.object());
  return true;
}

bool AddinSession::init() {
  const bool ok = component.init(&connection);
  // Read even when the component refuses to initialise, so methods() is filled either way.
  readCatalogue();
  return ok;
}

void AddinSession::setLocale(const std::string& name) {
  const std::u16string wide = toUtf16(name);
  component.setLocale(wide.c_str());
}

std::string AddinSession::takeText(const char16_t* text) {
  std::string out = toUtf8(text);
  // Release comes after the copy, as the text may not be read once its block is given back.
  memory.release(const_cast<char16_t*>(text));
  return out;
}

void AddinSession::readCatalogue() {
  // Refilling invalidates MethodInfo pointers that find returned earlier.
  catalogue.clear();
  const long n = component.getNMethods();
  // The limit of 1000 bounds the loop if the add-in reports an absurd count.
  for (long i = 0; i < n && i < 1000; ++i) {
    MethodInfo m;
    m.number = i;
    m.english = takeText(component.getMethodName(i, 0));
    m.russian = takeText(component.getMethodName(i, 1));
    m.params = component.getNParams(i);
    const MethodGuide& guide = guideFor(m.english);
    m.guide = guide.params;
    m.setsCode = guide.setsCode;
    m.printsFiscal = guide.printsFiscal;
    // With 3 parameters and a guide of 2, all 3 become texts. A count of -1 turns into a huge
    // size_t, so it lands here as well and gives an empty guide.
    if (m.guide.size() != static_cast<size_t>(m.params)) {
      // No guide that fits: every parameter is a text.
      m.guide.assign(static_cast<size_t>(m.params < 0 ? 0 : m.params), ParamGuide{ParamKind::Text, "text", "текст"});
    }
    catalogue.push_back(m);
  }
}

const MethodInfo* AddinSession::find(const std::string& name) {
  const std::u16string wide = toUtf16(name);
  // The add-in does the matching, so its rules for case and language apply. Its -1 for an unknown
  // name matches no entry, as catalogue numbers start at 0.
  const long n = component.findMethod(wide.c_str());
  for (const auto& m : catalogue)
    if (m.number == n) return &m;
  return nullptr;
}

// Takes the value out of a variant and releases its text, so it must run once per variant and only
// on values the add-in wrote.
OutValue AddinSession::readValue(size_t index, Variant& v) {
  OutValue out;
  out.index = index;
  out.tag = v.vt();
  switch (out.tag) {
    case kPwstr:
      if (v.wideText()) out.text = toUtf8(v.wideText(), v.textLength());
      memory.release(v.wideText());
      break;
    case kPstr:
      if (v.narrowText()) out.text.assign(v.narrowText(), v.textLength());
      memory.release(v.narrowText());
      break;
    case kBool: out.number = v.boolean() ? 1 : 0; break;
    case kI2: out.number = v.i2(); break;
    case kI4: out.number = v.i4(); break;
    case kUint: out.number = v.i8(); break;
    default: break;
  }
  return out;
}

CallResult AddinSession::call(const MethodInfo& m, const std::vector<Argument>& args) {
  std::vector<Variant> params(args.size() + 1);  // never an empty array
  // Sized up front and kept to the end of the call: the text variants point into these strings, so
  // they must not move or be freed earlier.
  std::vector<std::u16string> texts(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    Variant& p = params[i];
    switch (args[i].kind) {
      case ParamKind::DeviceId:
      case ParamKind::Text:
        texts[i] = toUtf16(args[i].text);
        p.vt() = kPwstr;
        p.wideText() = &texts[i][0];
        p.textLength() = static_cast<uint32_t>(texts[i].size());
        break;
      case ParamKind::Number: p.vt() = kI4; p.i4() = args[i].number; break;
      case ParamKind::Amount: p.vt() = kR8; p.r8() = args[i].amount; break;
      case ParamKind::Unread: p.vt() = kBool; p.boolean() = false; break;
      case ParamKind::OutNumber: p.vt() = kI4; p.i4() = 0; break;
      case ParamKind::OutText: break;  // empty until the add-in writes it
    }
  }
  Variant result;
  CallResult r;
  // The count comes from args, not from params, which has one spare element.
  r.accepted = component.callAsFunc(m.number, &result, params.data(), static_cast<long>(args.size()));
  const OutValue value = readValue(0, result);
  r.tag = value.tag;
  r.boolean = value.tag == kBool && value.number != 0;
  r.number = value.number;
  for (size_t i = 0; i < args.size(); ++i) {
    // An input text points into texts, not into a block of the memory manager, so it must not
    // reach readValue, which would release it.
    if (isOutput(args[i].kind)) r.outs.push_back(readValue(i, params[i]));
  }
  // GetLastError already carries code and message in its own results; other methods need a second
  // call for them.
  if (m.english == "GetLastError") {
    r.code = static_cast<int32_t>(r.number);
    if (!r.outs.empty()) r.message = r.outs[0].text;
  } else {
    r.code = lastError(r.message);
    r.codeSet = m.setsCode;
  }
  return r;
}

// Gives 0 and an empty message when the catalogue has no such method, as before init, or when the
// call is refused.
int32_t AddinSession::lastError(std::string& message) {
  const MethodInfo* m = nullptr;
  for (const auto& x : catalogue)
    if (x.english == "GetLastError") m = &x;
  message.clear();
  if (!m) return 0;
  Variant params[1];
  Variant result;
  if (!component.callAsFunc(m->number, &result, params, 1)) return 0;
  message = readValue(0, params[0]).text;
  return result.vt() == kI4 ? result.i4() : 0;
}

}  // namespace zc
