#pragma once
// Faults injected for tests: for a named export, on its n-th call from the
// injection on or on every call, a library result, a patch of the answer or
// an answer text of one's own, an exception out of the library, or a restart
// of the register just before the call.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zemu {

struct Fault {
  enum class Kind { result, patch, text, thrown, restart };
  std::string export_name;
  int call = 0;  // 0: every call
  int seen = 0;  // calls of the export since the injection
  Kind kind = Kind::result;
  int result = 0;
  nlohmann::json patch;
  std::string text;  // the answer text, or the exception's message
};

// Thrown out of an export by a "throw" fault: a library that lets a C++
// exception through its C interface. The call does not happen.
struct InjectedException : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class FaultList {
 public:
  // False (and nothing added) for a malformed fault.
  bool add(const char* fault_json);
  void clear() { faults_.clear(); }
  // Counts a call of the export and gives the fault that applies to it: the
  // earliest injected one that is due. Spent one-shot faults are dropped.
  std::optional<Fault> take(const std::string& export_name);
  // Whether a patch for the export is still to come.
  bool patch_pending(const std::string& export_name) const;

 private:
  std::vector<Fault> faults_;
};

}  // namespace zemu
