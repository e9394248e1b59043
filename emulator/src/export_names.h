#pragma once
// The 24 exports of the device library, by the shape of their arguments.
#include <string>

namespace zemu {

enum class ExportShape {
  version,       // four out numbers
  open,          // connection, time-out, out answer
  close,         // handle
  plain,         // handle, time-out, out answer
  tag,           // handle, time-out, tag, out answer
  query,         // handle, time-out, task, out answer
  task_request,  // handle, time-out, out task, request, out answer
  task,          // handle, time-out, out task, out answer
};

// False for a name that is none of the 24.
bool find_export(const std::string& name, ExportShape& shape);

}  // namespace zemu
