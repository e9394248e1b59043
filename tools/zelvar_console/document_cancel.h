#pragma once
// The technician's cancel: the document the register holds open, whoever
// opened it (another till, a process that ended, the maker's utility), is
// cancelled on the connection the add-in opened (the device id names its
// handle), straight through the device library. The add-in itself never
// cancels a document it did not open.
#include <string>

namespace zc {

class DocumentCancel {
 public:
  enum class Outcome { cancelled, noneOpen, failed };
  // Binds zelvar3_fremu_cancel_doc and zelvar3_fremu_query of the library at
  // this path; false when it lacks them.
  bool bind(const std::string& library);
  // Cancels on the open device "zelvar<handle>" and waits for the task's end
  // (at most a minute); the final answer, or the reason, in `answer`.
  Outcome run(const std::string& deviceId, std::string& answer) const;

 private:
  int (*cancelDoc)(int, unsigned short, int*, const char**) = nullptr;
  int (*query)(int, unsigned short, int, const char**) = nullptr;
};

}  // namespace zc
