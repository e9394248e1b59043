#pragma once
// One add-in as the host drives it: loaded by path, its component created,
// given the memory manager, initialised, and called method by method.
#include <cstdint>
#include <string>
#include <vector>

#include "host_kit/component.h"
#include "host_kit/memory_manager.h"
#include "host_kit/variant.h"
#include "method_guide.h"

namespace zc {

struct MethodInfo {
  long number = -1;
  std::string english, russian;
  long params = 0;
  std::vector<ParamGuide> guide;  // one per parameter
  bool setsCode = true;          // GetLastError afterwards tells this call's code
  bool printsFiscal = false;
};

// One parameter as the console sends it.
struct Argument {
  ParamKind kind = ParamKind::Text;
  std::string text;  // texts, and the token as given for numbers
  int32_t number = 0;
  double amount = 0;
  std::string shown;  // short form for people
};

// What the host got back from one parameter the add-in wrote.
struct OutValue {
  size_t index = 0;
  uint16_t tag = host_kit::kEmpty;
  std::string text;  // text tags
  int64_t number = 0;  // number and boolean tags
};

struct CallResult {
  bool accepted = false;  // CallAsFunc answered true
  uint16_t tag = host_kit::kEmpty;  // of the return value
  bool boolean = false;
  int64_t number = 0;
  std::vector<OutValue> outs;
  int32_t code = 0;  // GetLastError afterwards
  bool codeSet = true;  // false: the code is an earlier call's, this one sets none
  std::string message;
  // The call did what was asked: accepted, and not a false boolean.
  bool ok() const { return accepted && !(tag == host_kit::kBool && !boolean); }
};

class AddinSession {
 public:
  AddinSession() = default;
  ~AddinSession();
  AddinSession(const AddinSession&) = delete;
  AddinSession& operator=(const AddinSession&) = delete;

  // Loads the library, finds its exports and creates the component.
  bool load(const std::string& path, std::string& error);
  bool init();
  void setLocale(const std::string& name);

  const std::vector<MethodInfo>& methods() const { return catalogue; }
  // By the add-in's own FindMethod; null when it knows no such name.
  const MethodInfo* find(const std::string& name);
  CallResult call(const MethodInfo& m, const std::vector<Argument>& args);
  // GetLastError as the host asks it: code and message.
  int32_t lastError(std::string& message);

 private:
  void* library = nullptr;
  void* object = nullptr;
  long (*destroyObject)(void**) = nullptr;
  host_kit::Component component;
  host_kit::MemoryManager memory;
  std::vector<MethodInfo> catalogue;
  int connection = 0;  // the host's connection object: kept by the add-in, never called

  std::string takeText(const char16_t* text);
  void readCatalogue();
  OutValue readValue(size_t index, host_kit::Variant& v);
};

}  // namespace zc
