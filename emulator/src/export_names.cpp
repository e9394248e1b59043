/*
 * Maps the name of a device export to the shape of its arguments through one fixed table, searched
 * from top to bottom.
 */
#include "export_names.h"

namespace zemu {
namespace {

struct Export {
  const char* name;
  ExportShape shape;
};

// The emulator compares some of these names as literal text, such as zelvar3_open and
// zelvar3_fremu_query in run(), so a name changed here must change there too. The order of the
// rows does not matter while the names are unique.
const Export kExports[] = {
    {"zelvar3_version", ExportShape::version},
    {"zelvar3_open", ExportShape::open},
    {"zelvar3_close", ExportShape::close},
    {"zelvar3_get_info", ExportShape::plain},
    {"zelvar3_get_state", ExportShape::plain},
    {"zelvar3_get_fdstate", ExportShape::plain},
    {"zelvar3_get_fdtag", ExportShape::tag},
    {"zelvar3_fremu_enter", ExportShape::plain},
    {"zelvar3_fremu_exit", ExportShape::plain},
    {"zelvar3_fremu_query", ExportShape::query},
    {"zelvar3_fremu_open_shift", ExportShape::task_request},
    {"zelvar3_fremu_close_shift", ExportShape::task_request},
    {"zelvar3_fremu_open_doc", ExportShape::task_request},
    {"zelvar3_fremu_close_doc", ExportShape::task_request},
    {"zelvar3_fremu_add_item", ExportShape::task_request},
    {"zelvar3_fremu_add_text", ExportShape::task_request},
    {"zelvar3_fremu_print", ExportShape::task_request},
    {"zelvar3_fremu_print_doc", ExportShape::task_request},
    {"zelvar3_fremu_registration", ExportShape::task_request},
    {"zelvar3_fremu_set_agent", ExportShape::task_request},
    {"zelvar3_fremu_close_archive", ExportShape::task_request},
    {"zelvar3_fremu_report_x", ExportShape::task},
    {"zelvar3_fremu_report_state", ExportShape::task},
    {"zelvar3_fremu_cancel_doc", ExportShape::task},
};

}  // namespace

// The whole name must match, including case. For an unknown name the result is false and shape
// keeps the value the caller gave it, so it may be used only after true.
bool find_export(const std::string& name, ExportShape& shape) {
  for (const Export& e : kExports)
    if (name == e.name) {
      shape = e.shape;
      return true;
    }
  return false;
}

}  // namespace zemu
