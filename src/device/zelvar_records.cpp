#include "device/zelvar_records.h"

#include <nlohmann/json.hpp>

#include "zlog/log.h"

using nlohmann::json;

namespace device {

namespace {

// Each record's rows, from its member list: typed as the device protocol's
// table of that record types them, keyed by the member's name.
#define ZELVAR_RECORD_ROW(kind, member, uses) \
  Row<Record>{&Record::member, key::member, FieldType::kind, static_cast<Uses>(uses)},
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

}  // namespace

ZelvarResponseOpen::ZelvarResponseOpen(AnswerText answer, Uses use) {
  ZelvarResponse reader(answer);
  reader.readRows(*this, opened::kRows, use);
  *static_cast<AnswerStatus*>(this) = reader;
}

ZelvarResponseGetInfo::ZelvarResponseGetInfo(AnswerText answer, Uses use) {
  ZelvarResponse reader(answer);
  if (!reader.hasData()) flash_bank.value = -1;
  reader.readRows(*this, info::kRows, use);
  *static_cast<AnswerStatus*>(this) = reader;
}

ZelvarResponseGetState::ZelvarResponseGetState(AnswerText answer, Uses use) {
  ZelvarResponse reader(answer);
  if (const json* d = reader.dataObject()) ZLOG(d->dump(-1, ' ', false, json::error_handler_t::replace));
  reader.readRows(*this, state::kRows, use);
  *static_cast<AnswerStatus*>(this) = reader;
}

ZelvarResponseGetFdState::ZelvarResponseGetFdState(AnswerText answer, Uses use) {
  ZelvarResponse reader(answer);
  reader.readRows(*this, fdState::kRows, use);
  *static_cast<AnswerStatus*>(this) = reader;
}

ZelvarResponseQuery::ZelvarResponseQuery(AnswerText answer, Uses use) {
  ZelvarResponse reader(answer);
  reader.readRows(*this, query::kRows, use);
  *static_cast<AnswerStatus*>(this) = reader;
}

}  // namespace device
