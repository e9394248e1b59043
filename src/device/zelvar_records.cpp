#include "device/zelvar_records.h"

#include <nlohmann/json.hpp>

#include "zlog/log.h"

using nlohmann::json;

namespace device {

namespace {

// Each record's rows, from its member list: typed as the device protocol's
// table of that record types them, keyed by the member's name.
#define ZELVAR_RECORD_ROW(kind, member, uses) row<FieldType::kind>(&Record::member, key::member, uses),
#define ZELVAR_RECORD_ROWS(Name, RecordType, MEMBERS) \
  namespace Name {                                    \
  using Record = RecordType;                          \
  constexpr Row<Record> kRows[] = {MEMBERS(ZELVAR_RECORD_ROW)}; \
  }

ZELVAR_RECORD_ROWS(opened, ZelvarResponseOpen, ZELVAR_OPEN_RECORD)
ZELVAR_RECORD_ROWS(info, ZelvarResponseGetInfo, ZELVAR_GET_INFO_RECORD)
ZELVAR_RECORD_ROWS(state, ZelvarResponseGetState, ZELVAR_GET_STATE_RECORD)
ZELVAR_RECORD_ROWS(fdState, ZelvarResponseGetFdState, ZELVAR_GET_FD_STATE_RECORD)
ZELVAR_RECORD_ROWS(query, ZelvarResponseQuery, ZELVAR_QUERY_RECORD)

#undef ZELVAR_RECORD_ROWS
#undef ZELVAR_RECORD_ROW

// Reads the rows into the record, then gives it the answer's status as the
// reading left it.
template <typename R, std::size_t N>
void fill(R& record, ZelvarResponse& reader, const Row<R> (&rows)[N], Uses use) {
  reader.readRows(record, rows, use);
  static_cast<AnswerStatus&>(record) = reader;
}

}  // namespace

ZelvarResponseOpen::ZelvarResponseOpen(AnswerText answer, Uses use) {
  ZelvarResponse reader(answer);
  fill(*this, reader, opened::kRows, use);
}

ZelvarResponseGetInfo::ZelvarResponseGetInfo(AnswerText answer, Uses use) {
  ZelvarResponse reader(answer);
  if (!reader.hasData()) flash_bank.value = -1;
  fill(*this, reader, info::kRows, use);
}

ZelvarResponseGetState::ZelvarResponseGetState(AnswerText answer, Uses use) {
  ZelvarResponse reader(answer);
  if (const json* d = reader.dataObject()) ZLOG(d->dump(-1, ' ', false, json::error_handler_t::replace));
  fill(*this, reader, state::kRows, use);
}

ZelvarResponseGetFdState::ZelvarResponseGetFdState(AnswerText answer, Uses use) {
  ZelvarResponse reader(answer);
  fill(*this, reader, fdState::kRows, use);
}

ZelvarResponseQuery::ZelvarResponseQuery(AnswerText answer, Uses use) {
  ZelvarResponse reader(answer);
  fill(*this, reader, query::kRows, use);
}

}  // namespace device
