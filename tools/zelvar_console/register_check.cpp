/*
 * Turns answers already collected from the register into seven verdicts, without asking the device
 * anything. checkRegister parses the drive's state once and passes it, with the other inputs, to
 * one function per point. Each function first deals with an answer that is missing, then judges
 * the value and words the result. Missing data makes a point fail, so a check passes in full only
 * when everything was read.
 */
#include "register_check.h"

#include <nlohmann/json.hpp>

#include "system.h"
#include "texts.h"
#include "xml_layout.h"

namespace zc {

namespace {

using nlohmann::json;
constexpr int64_t kDay = 24 * 60 * 60;

// A whole number of the drive's answer, when it is there.
bool number(const json& data, const char* key, int64_t& out) {
  // Booleans count as 0 or 1, so a flag may come in either form. A number written as text is
  // refused. On false, out is left as it was.
  const auto it = data.is_object() ? data.find(key) : data.end();
  if (it == data.end() || !(it->is_number_integer() || it->is_boolean())) return false;
  out = it->is_boolean() ? (it->get<bool>() ? 1 : 0) : it->get<int64_t>();
  return true;
}

CheckPoint point(const char* id, bool pass, const std::string& text) { return CheckPoint{id, pass, text}; }

// The reason is the caller's when there is one. Without it the text says that the value was not
// reported, as when the drive answered but the field is absent.
CheckPoint notRead(const char* id, Say what, const std::string& why) {
  return point(id, false, say(Say::CheckNotRead, {say(what), why.empty() ? say(Say::CheckNotReported) : why}));
}

CheckPoint expiry(const json& drive, const CheckInputs& in) {
  int64_t end = 0;
  if (!number(drive, "fd_expired", end)) return notRead("drive_expiry", Say::CheckExpiryName, in.driveStateError);
  if (end <= 0) return point("drive_expiry", false, say(Say::CheckNoExpiry));
  const int64_t left = end - in.tillClock;
  // Relies on localTimeText beginning with a date of ten characters.
  const std::string date = localTimeText(end).substr(0, 10);
  if (left < 0) return point("drive_expiry", false, say(Say::CheckExpired, {date}));
  // Whole days, rounded down: 190800 seconds left is 2 days and 5 hours and is shown as 2.
  const std::string days = std::to_string(left / kDay);
  // The limit is 30 * 86400 = 2592000 seconds. Exactly that much passes, one second less fails. A
  // drive that ends at this very second is not yet expired but fails here with 0 days.
  if (left < kExpiryNoticeDays * kDay) return point("drive_expiry", false, say(Say::CheckExpiresSoon, {date, days}));
  return point("drive_expiry", true, say(Say::CheckExpiryOk, {date, days}));
}

CheckPoint registrationsLeft(const json& drive, const CheckInputs& in) {
  int64_t left = 0;
  if (!number(drive, "fd_reg_left", left))
    return notRead("registrations_left", Say::CheckRegistrationsName, in.driveStateError);
  if (left <= 0) return point("registrations_left", false, say(Say::CheckNoRegistrationsLeft));
  return point("registrations_left", true, say(Say::CheckRegistrationsLeft, {std::to_string(left)}));
}

CheckPoint waiting(const CheckInputs& in) {
  const std::string count = attributeOf(in.status, "BacklogDocumentsCounter");
  // An unread status and a status without the counter end here alike, since both give an empty
  // attribute.
  if (count.empty()) return notRead("waiting_documents", Say::CheckWaitingName, say(Say::CheckNoAnswer, {"GetCurrentStatus"}));
  // The counter is compared as text, so exactly "0" passes and anything else is reported as
  // waiting.
  if (count == "0") return point("waiting_documents", true, say(Say::CheckNoneWaiting));
  std::string oldest = attributeOf(in.status, "BacklogDocumentFirstDateTime");
  // Cuts the seconds and puts a space for the T: a time part of "T09:30:15" becomes " 09:30". A
  // value of another shape is shown as it came.
  if (oldest.size() >= 16 && oldest[10] == 'T') oldest = oldest.substr(0, 10) + " " + oldest.substr(11, 5);
  return point("waiting_documents", false,
               say(Say::CheckWaiting, {count, attributeOf(in.status, "BacklogDocumentFirstNumber"), oldest}));
}

CheckPoint clock(const json& drive, const CheckInputs& in) {
  int64_t registerClock = 0;
  if (!number(drive, "fd_date", registerClock)) return notRead("clock", Say::CheckClockName, in.driveStateError);
  // The distance without its sign, so a clock that is ahead is judged like one that is behind. 300
  // seconds apart passes, 301 fails.
  const int64_t apart = registerClock > in.tillClock ? registerClock - in.tillClock : in.tillClock - registerClock;
  // The array behind the list lives as long as this variable, so the texts are still there when
  // one of the two branches below uses them.
  const std::initializer_list<std::string> values = {localTimeText(registerClock), localTimeText(in.tillClock),
                                                     std::to_string(apart)};
  return apart <= kClockToleranceSeconds ? point("clock", true, say(Say::CheckClockOk, values))
                                         : point("clock", false, say(Say::CheckClockOff, values));
}

CheckPoint taxation(const CheckInputs& in) {
  if (in.registration.empty())
    return notRead("taxation_systems", Say::CheckTaxationName, say(Say::CheckNoAnswer, {"GetDataKKT"}));
  // "0,2": the numbers of the registered systems.
  const std::string list = attributeOf(in.registration, "TaxationSystems");
  std::string named;
  size_t at = 0;
  // For "0,2" the first round takes "0" and moves to 2, the second finds no comma, takes "2" and
  // moves to 4, which ends the loop.
  while (at < list.size()) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    const std::string code = list.substr(at, end - at);
    named += (named.empty() ? "" : ", ") + taxationName(code) + " (" + code + ")";
    at = end + 1;
  }
  if (named.empty()) return point("taxation_systems", false, say(Say::CheckNoTaxation));
  return point("taxation_systems", true, say(Say::CheckTaxation, {named}));
}

CheckPoint ffd(const CheckInputs& in) {
  if (in.registration.empty())
    return notRead("ffd_versions", Say::CheckFfdName, say(Say::CheckNoAnswer, {"GetDataKKT"}));
  // The driver leaves a version it does not know unwritten.
  const std::string kkt = attributeOf(in.registration, "FFDVersionKKT");
  const std::string fn = attributeOf(in.registration, "FFDVersionFN");
  const std::string unknown = say(Say::CheckUnknown);
  // Both versions have to be known to pass. When one is missing, the text still shows the other.
  const bool known = !kkt.empty() && !fn.empty();
  return point("ffd_versions", known,
               say(known ? Say::CheckFfd : Say::CheckFfdUnknown, {kkt.empty() ? unknown : kkt, fn.empty() ? unknown : fn}));
}

CheckPoint flags(const json& drive, const CheckInputs& in) {
  static const struct {
    const char* key;
    Say name;
  } kFlags[] = {{"fd_error", Say::CheckFlagError}, {"fd_fail", Say::CheckFlagFailure}, {"fd_overflow", Say::CheckFlagOverflow}};
  std::string set;
  for (const auto& f : kFlags) {
    int64_t v = 0;
    // One flag that cannot be read makes the whole point unread, even if an earlier flag was found
    // set.
    if (!number(drive, f.key, v)) return notRead("drive_flags", Say::CheckFlagsName, in.driveStateError);
    if (v != 0) set += (set.empty() ? "" : ", ") + say(f.name);
  }
  return set.empty() ? point("drive_flags", true, say(Say::CheckNoFlags))
                     : point("drive_flags", false, say(Say::CheckFlags, {set}));
}

}  // namespace

std::vector<CheckPoint> checkRegister(const CheckInputs& in) {
  const json answer = json::parse(in.driveState, nullptr, false);
  // Without a "data" member this is a null value, on which each lookup by number() fails, so the
  // drive's points report themselves as not read.
  const json drive = answer.is_object() && answer.contains("data") ? answer["data"] : json();
  CheckInputs given = in;
  // A reason the caller gave is kept. This general one is for an answer that came without an error
  // but holds no usable data object.
  if (given.driveStateError.empty() && !drive.is_object()) given.driveStateError = say(Say::CheckNoDriveState);
  // The order here is the order of the verdicts in the result.
  return {expiry(drive, given), registrationsLeft(drive, given), waiting(given), clock(drive, given),
          taxation(given), ffd(given), flags(drive, given)};
}

}  // namespace zc
