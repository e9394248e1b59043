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
  const std::string date = localTimeText(end).substr(0, 10);
  if (left < 0) return point("drive_expiry", false, say(Say::CheckExpired, {date}));
  const std::string days = counted(static_cast<long>(left / kDay), Noun::Day);
  if (left < kExpiryNoticeDays * kDay) return point("drive_expiry", false, say(Say::CheckExpiresSoon, {date, days}));
  return point("drive_expiry", true, say(Say::CheckExpiryOk, {date, days}));
}

CheckPoint registrationsLeft(const json& drive, const CheckInputs& in) {
  int64_t left = 0;
  if (!number(drive, "fd_reg_left", left))
    return notRead("registrations_left", Say::CheckRegistrationsName, in.driveStateError);
  if (left <= 0) return point("registrations_left", false, say(Say::CheckNoRegistrationsLeft));
  return point("registrations_left", true, say(Say::CheckRegistrationsLeft, {counted(static_cast<long>(left), Noun::Registration)}));
}

CheckPoint waiting(const CheckInputs& in) {
  const std::string count = attributeOf(in.status, "BacklogDocumentsCounter");
  if (count.empty()) return notRead("waiting_documents", Say::CheckWaitingName, say(Say::CheckNoAnswer, {"GetCurrentStatus"}));
  if (count == "0") return point("waiting_documents", true, say(Say::CheckNoneWaiting));
  std::string oldest = attributeOf(in.status, "BacklogDocumentFirstDateTime");
  if (oldest.size() >= 16 && oldest[10] == 'T') oldest = oldest.substr(0, 10) + " " + oldest.substr(11, 5);
  return point("waiting_documents", false,
               say(count == "1" ? Say::CheckWaitingOne : Say::CheckWaiting,
                   {count, attributeOf(in.status, "BacklogDocumentFirstNumber"), oldest}));
}

CheckPoint clock(const json& drive, const CheckInputs& in) {
  int64_t registerClock = 0;
  if (!number(drive, "fd_date", registerClock)) return notRead("clock", Say::CheckClockName, in.driveStateError);
  const int64_t apart = registerClock > in.tillClock ? registerClock - in.tillClock : in.tillClock - registerClock;
  const std::initializer_list<std::string> values = {localTimeText(registerClock), localTimeText(in.tillClock),
                                                     spanText(apart)};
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

CheckPoint ffd(const json& drive, const CheckInputs& in) {
  if (in.registration.empty())
    return notRead("ffd_versions", Say::CheckFfdName, say(Say::CheckNoAnswer, {"GetDataKKT"}));
  // The driver leaves a version it does not know unwritten; the drive's own
  // answer still has its code.
  const auto version = [&](const char* attribute, const char* key) {
    const std::string known = attributeOf(in.registration, attribute);
    if (!known.empty()) return known;
    int64_t code = 0;
    return number(drive, key, code) ? say(Say::CheckUnknownCode, {std::to_string(code)}) : say(Say::CheckUnknown);
  };
  const bool known = !attributeOf(in.registration, "FFDVersionKKT").empty() &&
                     !attributeOf(in.registration, "FFDVersionFN").empty();
  return point("ffd_versions", known,
               say(known ? Say::CheckFfd : Say::CheckFfdUnknown,
                   {version("FFDVersionKKT", "kkt_ffd_version"), version("FFDVersionFN", "ffd_version")}));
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

// The shift from GetCurrentStatus (ShiftState 1 closed, 2 open, 3 past its
// 24 hours), else from the drive's own state (fd_shift_state 0, 1, 2).
CheckPoint shift(const json& drive, const CheckInputs& in) {
  std::string state = attributeOf(in.status, "ShiftState");
  std::string shiftNumber = attributeOf(in.status, "ShiftNumber");
  int64_t value = 0;
  if (state.empty() && number(drive, "fd_shift_state", value) && value >= 0 && value <= 2)
    state = std::to_string(value + 1);
  if (shiftNumber.empty() && number(drive, "shift_id", value)) shiftNumber = std::to_string(value);
  if (state == "1") return point("shift", true, say(Say::CheckShiftClosed));
  if (state == "2") return point("shift", true, say(Say::CheckShiftOpen, {shiftNumber}));
  if (state == "3") return point("shift", false, say(Say::CheckShiftTooLong, {shiftNumber}));
  return notRead("shift", Say::CheckShiftName,
                 in.status.empty() ? say(Say::CheckNoAnswer, {"GetCurrentStatus"}) : in.driveStateError);
}

// Every point, in the order they are shown, with its name for "not read".
const struct {
  const char* id;
  Say name;
} kPoints[] = {{"drive_expiry", Say::CheckExpiryName}, {"registrations_left", Say::CheckRegistrationsName},
               {"waiting_documents", Say::CheckWaitingName}, {"shift", Say::CheckShiftName},
               {"clock", Say::CheckClockName}, {"taxation_systems", Say::CheckTaxationName},
               {"ffd_versions", Say::CheckFfdName}, {"drive_flags", Say::CheckFlagsName}};

}  // namespace

std::vector<CheckPoint> checkRegister(const CheckInputs& in) {
  if (!in.notReached.empty()) {
    std::vector<CheckPoint> points;
    for (const auto& p : kPoints) points.push_back(notRead(p.id, p.name, in.notReached));
    return points;
  }
  const json answer = json::parse(in.driveState, nullptr, false);
  const json drive = answer.is_object() && answer.contains("data") ? answer["data"] : json();
  CheckInputs given = in;
  if (given.driveStateError.empty() && !drive.is_object()) given.driveStateError = say(Say::CheckNoDriveState);
  return {expiry(drive, given), registrationsLeft(drive, given), waiting(given), shift(drive, given),
          clock(drive, given), taxation(given), ffd(drive, given), flags(drive, given)};
}

}  // namespace zc
