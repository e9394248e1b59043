/*
 * Cancels whatever document a register holds open by calling two exports of the device library
 * directly. bind() resolves them and must have returned true before run(), which calls both
 * pointers as they are. run() takes the handle from the device id, starts a cancel task, then
 * polls that task until its answer is final.
 */
#include "document_cancel.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <nlohmann/json.hpp>

#include "host_kit/library.h"

namespace zc {

namespace {
constexpr unsigned short kTimeout = 5000;  // as the add-in calls the library
constexpr int kRunning = 103;              // "extended" of a task still running
constexpr int kAlreadySo = 101;            // a cancel with no document open

// Parses without exceptions: null or broken text gives a value that is not an object, hence false.
// A missing field reads as 0, so "{}" counts as success.
bool status(const char* text, int& response, int& extended) {
  const nlohmann::json j = nlohmann::json::parse(text ? text : "", nullptr, false);
  if (!j.is_object()) return false;
  response = j.value("response", 0);
  extended = j.value("extended", 0);
  return true;
}
}  // namespace

bool DocumentCancel::bind(const std::string& library) {
  void* module = library.empty() ? nullptr : host_kit::loadLibrary(library);
  if (!module) return false;
  cancelDoc = reinterpret_cast<int (*)(int, unsigned short, int*, const char**)>(
      host_kit::findExport(module, "zelvar3_fremu_cancel_doc"));
  query = reinterpret_cast<int (*)(int, unsigned short, int, const char**)>(
      host_kit::findExport(module, "zelvar3_fremu_query"));
  return cancelDoc && query;
}

DocumentCancel::Outcome DocumentCancel::run(const std::string& deviceId, std::string& answer) const {
  const std::string prefix = "zelvar";
  char* end = nullptr;
  // "zelvar12" gives handle 12; "zelvar12x" leaves end on the x and is refused below, as is an id
  // without the prefix, whose end stays null.
  const long handle =
      deviceId.compare(0, prefix.size(), prefix) == 0 ? std::strtol(deviceId.c_str() + prefix.size(), &end, 10) : 0;
  if (handle <= 0 || !end || *end) {
    answer = "no open device";
    return Outcome::failed;
  }
  int task = 0;
  const char* text = nullptr;
  const int started = cancelDoc(static_cast<int>(handle), kTimeout, &task, &text);
  int response = 0, extended = 0;
  if (started != 0 || !status(text, response, extended) || response != 0) {
    answer = "zelvar3_fremu_cancel_doc " + std::to_string(started) + (text ? std::string(" ") + text : "");
    return Outcome::failed;
  }
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (true) {
    // Cleared on each pass so that a query that sets no text fails in status() instead of being
    // read as the previous answer.
    text = nullptr;
    const int queried = query(static_cast<int>(handle), kTimeout, task, &text);
    answer = text ? text : "";
    if (queried != 0 || !status(text, response, extended)) {
      answer = "zelvar3_fremu_query " + std::to_string(queried) + " " + answer;
      return Outcome::failed;
    }
    if (response != 3 || extended != kRunning) break;
    if (std::chrono::steady_clock::now() > giveUp) return Outcome::failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (response == 0 && extended == 0) return Outcome::cancelled;
  if (response == 3 && extended == kAlreadySo) return Outcome::noneOpen;
  return Outcome::failed;
}

}  // namespace zc
