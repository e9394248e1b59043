/*
 * Builds the results that operations hand back and turns them into answer text. An operation makes
 * an Outcome with done, failed or refused_request, and envelope writes its statuses and data as
 * JSON. status_data and fiscal_data supply the state blocks that go into that data.
 */
#include "answers.h"

namespace zemu {

using nlohmann::json;

Outcome done(json data) {
  Outcome o;
  o.data = std::move(data);
  return o;
}

Outcome failed(int extended, std::string note) {
  Outcome o;
  o.response = kFailed;
  o.extended = extended;
  o.note = std::move(note);
  return o;
}

Outcome refused_request(std::string note) {
  Outcome o;
  o.response = kRefusedRequest;
  o.note = std::move(note);
  return o;
}

std::string envelope(const Outcome& o) {
  json j = {{"response", o.response}, {"extended", o.extended}};
  // Null data leaves the member out, so a failure with detail 113 reads
  // {"extended":113,"response":3}.
  if (!o.data.is_null()) j["data"] = o.data;
  return j.dump();
}

json status_data(const Register& r) {
  json d = {
      {"shift_id", r.shift.id},
      {"fd_shift_state", shift_state(r)},
      {"shift_cash", r.shift.cash},
      {"shift_doc_number", r.shift.doc_count},
      {"fd_waiting", r.drive.waiting},
      {"fd_waiting_document", r.drive.waiting_document},
      {"fd_waiting_date", r.drive.waiting_date},
      {"fd_error", r.flags.error ? 1 : 0},
      {"fd_fail", r.flags.fail ? 1 : 0},
      {"fd_overflow", r.flags.overflow ? 1 : 0},
  };
  // Names and counters are paired by index, so counter_names() must keep the order of
  // shift.counters.
  for (int i = 0; i < kCounterCount; ++i)
    d[counter_names()[i]] = {{"check_count", r.shift.counters[i].count},
                             {"check_total", r.shift.counters[i].total}};
  return d;
}

json fiscal_data(const Register& r, const Issued& issued) {
  // Reads the totals as they stand now, so a caller updates the shift first.
  json d = status_data(r);
  d["fd_number"] = issued.number;
  d["fd_sign"] = issued.sign;
  d["fd_date"] = issued.date;
  return d;
}

}  // namespace zemu
