#pragma once
// This till's own documents on the register, and the fiscal tasks whose end
// the register did not confirm: the steps the receipts, the cash documents
// and the shift operations share. Inside the driver only.
#include <cstdint>
#include <optional>
#include <string>

#include "codes/document_fates.h"
#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "driver/connection.h"
#include "zlog/log.h"

namespace driver {

struct FiscalDocument;

// How sending a document ended: its code, the close answer on 0, whether a
// close failed without the register's clear refusal (the document is then
// left to settleOwnDocument once the connection is settled), and for an
// opening refused with 14, whether another client's document stands in the
// way.
struct DocumentSent {
  Code code = codes::kOk;
  std::string closeAnswer;
  bool closeUnconfirmed = false;
  codes::DocumentNotice notice{};
};

// Opens the document, sends its lines, closes it. The first failing call
// ends it with that call's code (5 for an exception from the library, which
// is logged at `where` and goes no further). Just after the opening the
// register's last fiscal document is read: the baseline its fate is told by.
// A failure before the close cancels the document (once), as does an opening
// the register did not clearly refuse.
DocumentSent sendDocument(Connection& c, const FiscalDocument& document, codes::Subject subject,
                          std::int64_t amount, const zlog::Where& where);

// What became of this till's document that may still be open, told for one
// whose close was sent: the register's number moved on from the baseline (so
// it is no longer open: no cancel), else the cancel that only then goes out
// and what it finds. Nothing is cancelled when the number cannot be read.
codes::DocumentNotice settleOwnDocument(Connection& c, std::int32_t handle, const zlog::Where& where);
// The notice of a receipt whose close the register confirmed without an
// answer that says as what: the number against its baseline.
codes::DocumentNotice lookUpClosed(Connection& c, std::int32_t handle);
// The document's fate once the host call's connection is settled.
codes::DocumentNotice closeFate(Connection& c, codes::Subject subject, std::int64_t amount,
                                const zlog::Where& where);
// Keeps the connection's own document in its record.
inline void keepOwnDocument(Connection& c) { c.record.keep(c.own); }

// The register's last fiscal document, asked once (zelvar3_get_fdstate);
// nothing when it cannot be asked.
std::optional<std::uint32_t> askLastFiscalDocument(Connection& c, std::int32_t handle);

// A task that prints a fiscal document by itself (a shift's opening or
// closing, the settlement report) on the identifier's connection: the
// register's last document is read before it, and when the task's end is not
// confirmed the drive's state after it tells what it did (`notice`). `task()`
// makes the device call and answers with its reply, the code that of its
// reading of the answer.
struct FiscalTaskEnd {
  Code code = codes::kOk;
  codes::DocumentNotice notice{};
};
template <typename Task>
FiscalTaskEnd fiscalTask(Connection& c, codes::Subject subject, Task&& task);

// fiscalTask's steps around the task: the baseline before it (false: the
// connection is gone, made again before the task goes out), and the notice of
// a task whose end is not confirmed, logged.
bool fiscalTaskBaseline(Connection& c, std::optional<std::uint32_t>& before);
codes::DocumentNotice fiscalTaskFate(Connection& c, codes::Subject subject, std::optional<std::uint32_t> before);

template <typename Task>
FiscalTaskEnd fiscalTask(Connection& c, codes::Subject subject, Task&& task) {
  std::optional<std::uint32_t> before;
  bool unclear = false;
  FiscalTaskEnd end;
  end.code = onConnection(c, [&] {
    if (!fiscalTaskBaseline(c, before)) return codes::kInvalidDeviceId;
    const device::Reply done = task();
    unclear = done.code != codes::kOk && done.end != device::TaskEnd::refused;
    return done.code;
  });
  if (unclear) end.notice = fiscalTaskFate(c, subject, before);
  return end;
}

}  // namespace driver
