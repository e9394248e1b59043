/*
 * Keeps the injected faults in the order they were added and decides which one a call meets. add
 * parses and checks a whole JSON object before it stores anything. take counts the call against
 * each fault of that export and drops a one-shot fault once its turn has come, so patch_pending,
 * which counts nothing, no longer sees a one-shot patch after take has given it out.
 */
#include "faults.h"

#include <limits>

#include "export_names.h"

namespace zemu {
namespace {

using nlohmann::json;

bool int_value(const json& v, int& out) {
  if (!v.is_number_integer()) return false;
  // Unsigned values are compared as unsigned, so a huge number cannot wrap into range: 3000000000
  // is above 2147483647 and is refused.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                             : v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                   v.get<std::int64_t>() > std::numeric_limits<int>::max())
    return false;
  out = v.get<int>();
  return true;
}

// Which kinds of fault each export can carry: close has no answer text, and
// version only reports numbers (a patch changes them).
bool kind_fits(ExportShape shape, Fault::Kind kind) {
  if (shape == ExportShape::close) return kind == Fault::Kind::result;
  if (shape == ExportShape::version) return kind != Fault::Kind::text && kind != Fault::Kind::thrown;
  return true;
}

}  // namespace

bool FaultList::add(const char* fault_json) {
  if (!fault_json) return false;
  // With exceptions turned off, broken JSON gives a discarded value, which the object test
  // refuses.
  json j = json::parse(fault_json, nullptr, false);
  if (!j.is_object()) return false;
  Fault f;
  ExportShape shape;
  auto name = j.find("export");
  if (name == j.end() || !name->is_string() || !find_export(name->get<std::string>(), shape)) return false;
  f.export_name = name->get<std::string>();
  auto call = j.find("call");
  if (call != j.end() && !call->is_null() && (!int_value(*call, f.call) || f.call < 0)) return false;
  int kinds = 0;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "export" || key == "call") continue;
    ++kinds;
    if (key == "result") {
      f.kind = Fault::Kind::result;
      if (!int_value(*it, f.result)) return false;
    } else if (key == "patch") {
      f.kind = Fault::Kind::patch;
      if (!it->is_object()) return false;
      f.patch = *it;
    } else if (key == "restart") {
      f.kind = Fault::Kind::restart;
      if (!it->is_boolean() || !it->get<bool>()) return false;
    } else if (key == "text" || key == "throw") {
      f.kind = key == "text" ? Fault::Kind::text : Fault::Kind::thrown;
      if (!it->is_string()) return false;
      f.text = it->get<std::string>();
    } else {
      return false;
    }
  }
  // Exactly one kind is allowed: "result" together with "text" counts 2 and is refused.
  if (kinds != 1 || !kind_fits(shape, f.kind)) return false;
  faults_.push_back(f);
  return true;
}

std::optional<Fault> FaultList::take(const std::string& export_name) {
  std::optional<Fault> due;
  for (auto it = faults_.begin(); it != faults_.end();) {
    if (it->export_name != export_name) {
      ++it;
      continue;
    }
    ++it->seen;
    // With call 2, the first call makes seen 1 and passes; the second makes it 2, fires and erases
    // the fault.
    bool fires = it->call == 0 || it->seen == it->call;
    // Copied, since the erase below may remove the original. The loop goes on so that later faults
    // count this call too.
    if (fires && !due) due = *it;
    it = it->call != 0 && it->seen >= it->call ? faults_.erase(it) : std::next(it);
  }
  return due;
}

bool FaultList::patch_pending(const std::string& export_name) const {
  for (const Fault& f : faults_)
    if (f.export_name == export_name && f.kind == Fault::Kind::patch) return true;
  return false;
}

}  // namespace zemu
