#include "driver/own_document.h"

#include <cstdio>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "platform/utf.h"

namespace driver {

namespace {

using nlohmann::json;

struct Sessions {
  std::mutex lock;
  std::uint64_t next = 1;
  std::set<std::uint64_t> live;
};

Sessions& sessions() {
  static Sessions* all = new Sessions();  // a component may end while the process exits
  return *all;
}

bool sessionLive(std::uint64_t session) {
  Sessions& s = sessions();
  std::lock_guard<std::mutex> held(s.lock);
  return s.live.count(session) != 0;
}

const char* const kSubjects[] = {"receipt", "deposit", "withdrawal"};

bool readFile(const platform::WideString& path, std::string& text) {
  std::FILE* f = platform::openRegularFile(path, "rb");
  if (!f) return false;
  char buffer[1024];
  std::size_t n;
  text.clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < 65536) text.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Letters and digits of the serial number only: the name stays one file name.
std::string fileSafe(const std::string& serial) {
  std::string name;
  for (char c : serial)
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) name += c;
  return name;
}

}  // namespace

std::uint64_t beginSession() {
  Sessions& s = sessions();
  std::lock_guard<std::mutex> held(s.lock);
  const std::uint64_t session = s.next++;
  s.live.insert(session);
  return session;
}

void endSession(std::uint64_t session) {
  Sessions& s = sessions();
  std::lock_guard<std::mutex> held(s.lock);
  s.live.erase(session);
}

void DocumentRecord::setRegister(const std::string& serial, const std::string& address) {
  serial_ = serial;
  address_ = address;
}

platform::WideString DocumentRecord::path() const {
  if (folder_.empty()) return {};
  return folder_ + platform::utf8ToUtf16("open-document-" + fileSafe(serial_) + ".json");
}

bool DocumentRecord::mine(const std::string& text) const {
  const json j = json::parse(text, nullptr, false);
  return j.is_object() && j.value("process", 0u) == platform::currentProcessId() &&
         j.value("session", std::uint64_t{0}) == session_;
}

void DocumentRecord::keep(const OwnDocument& d) {
  const platform::WideString file = path();
  if (file.empty()) return;
  if (!d.mayBeOpen) {
    // Another till's component may have written it since: only ours goes.
    std::string text;
    if (readFile(file, text) && mine(text)) platform::removeFile(file);
    return;
  }
  const int subject = static_cast<int>(d.subject);
  json j = {{"register", {{"serial", serial_}, {"address", address_}}},
            {"process", platform::currentProcessId()},
            {"session", session_},
            {"subject", subject < 3 ? kSubjects[subject] : "receipt"},
            {"close_sent", d.closeSent},
            {"amount", d.amount},
            {"baseline", d.baseline ? json(*d.baseline) : json(nullptr)}};
  platform::replaceFile(file, j.dump(2) + "\n");
}

std::optional<OwnDocument> DocumentRecord::orphan() const {
  const platform::WideString file = path();
  std::string text;
  if (file.empty() || !readFile(file, text)) return std::nullopt;
  const json j = json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("register") || !j["register"].is_object()) return std::nullopt;
  try {
    if (j["register"].value("serial", "") != serial_ || j["register"].value("address", "") != address_)
      return std::nullopt;
    const std::uint32_t process = j.value("process", 0u);
    const std::uint64_t session = j.value("session", std::uint64_t{0});
    const bool gone = process == platform::currentProcessId() ? session != session_ && !sessionLive(session)
                                                              : !platform::processRunning(process);
    if (!gone) return std::nullopt;
    OwnDocument d;
    d.mayBeOpen = true;
    d.closeSent = j.value("close_sent", false);
    d.amount = j.value("amount", std::int64_t{0});
    const std::string subject = j.value("subject", "receipt");
    for (int i = 0; i < 3; ++i)
      if (subject == kSubjects[i]) d.subject = static_cast<codes::Subject>(i);
    if (j.contains("baseline") && j["baseline"].is_number_unsigned())
      d.baseline = j["baseline"].get<std::uint32_t>();
    return d;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

}  // namespace driver
