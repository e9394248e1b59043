// This till's own documents on the register: sending one, and settling one
// whose end the register did not confirm. The register holds one document
// for all its clients, so a cancel goes out only for a document this till
// opened, and only while the register's number shows it still open.
#include <exception>
#include <optional>

#include "codes/document_fates.h"
#include "codes/result_codes.h"
#include "device/answer_codes.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/answer_read.h"
#include "driver/document_run.h"
#include "driver/fiscal_document.h"
#include "zlog/log.h"

namespace driver {

namespace {

// A cancel that finds no document open answers "already so".
constexpr std::int32_t kAlreadySo = 101;
// dev_context of the register state: a document is open.
constexpr std::uint32_t kDocumentOpenBit = 0x400;

void logException(const zlog::Where& where, const char* what) noexcept {
  try {
    ZLOG_AT(where, "exception: ", what);
  } catch (...) {
  }
}

// An exception from the library (or memory running out) in a device call
// of the document ends it as code 5, logged, and as an answer not confirmed.
device::Reply thrownReply() {
  device::Reply reply;
  reply.code = codes::kUnknownError;
  return reply;
}

void logThrown(const zlog::Where& where) noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    logException(where, e.what());
  } catch (...) {
    logException(where, "not a standard exception");
  }
}

// The lines; the first failing call's code.
Code sendLines(Connection& c, std::int32_t handle, const FiscalDocument& d, const zlog::Where& where) {
  for (const DocumentLine& line : d.lines) {
    if (line.logLabel) {
      ZLOG_AT(where, line.logLabel);
      ZLOG_AT(where, line.request);
    }
    Code code = codes::kUnknownError;
    try {
      code = c.noted(c.intf->callTask(handle, line.task, line.request)).code;
    } catch (...) {
      logThrown(where);
    }
    if (code != codes::kOk) return code;
  }
  return codes::kOk;
}

// Whether a failed task may have done its work: anything but the register's
// clear refusal (a thrown call's reply says unsure).
bool mayHaveDone(const device::Reply& reply) { return reply.end != device::TaskEnd::refused; }

bool isReceipt(const OwnDocument& d) { return d.subject == codes::Subject::receipt; }

codes::DocumentNotice told(const OwnDocument& d, codes::Fate fate, std::uint32_t number = 0) {
  return {d.subject, fate, number, d.amount};
}

// Not known: a receipt has words of its own for it, a cash document says it
// may have been made.
codes::DocumentNotice unknownOf(const OwnDocument& d) {
  return told(d, isReceipt(d) ? codes::Fate::unknown : codes::Fate::mayHave);
}

// The register's number moved on from the baseline: the document is no
// longer open. Printed when it is the very next one, else not proven.
codes::DocumentNotice movedOn(const OwnDocument& d, std::uint32_t now) {
  if (isReceipt(d) && now == *d.baseline + 1) return told(d, codes::Fate::done, now);
  return told(d, codes::Fate::mayHave, now);
}


// What a cancel of this till's own document found; accepted: the register
// took the cancel, its end unseen.
enum class Cancelled : std::uint8_t { yes, noneOpen, accepted, unsure };

Cancelled cancelOwnDocument(Connection& c, std::int32_t handle, const zlog::Where& where) {
  device::Reply cancelled = thrownReply();
  bool thrown = false;
  try {
    cancelled = c.noted(c.intf->callTask(handle, device::kFremuCancelDoc));
  } catch (...) {
    logThrown(where);
    thrown = true;
  }
  Cancelled found = Cancelled::unsure;
  if (cancelled.code == codes::kOk) {
    found = Cancelled::yes;
  } else if (!thrown && cancelled.end == device::TaskEnd::refused && cancelled.refusal == kAlreadySo) {
    found = Cancelled::noneOpen;
  } else if (!thrown && cancelled.accepted) {
    // Taken, its answer lost: it is not sent again, since by the time it
    // would be, the document open may be another till's.
    found = Cancelled::accepted;
  }
  if (found != Cancelled::unsure) {
    c.own = OwnDocument();
    keepOwnDocument(c);
  }
  return found;
}

codes::DocumentNotice settledFate(Connection& c, std::int32_t handle, const zlog::Where& where) {
  const OwnDocument was = c.own;
  std::optional<std::uint32_t> now;
  if (was.baseline) {
    now = askLastFiscalDocument(c, handle);
    // Whose document the register holds cannot be told now: nothing is
    // cancelled, and the next call looks again.
    if (!now) return was.closeSent ? unknownOf(was) : codes::DocumentNotice{};
    if (*now != *was.baseline) {
      c.own = OwnDocument();
      keepOwnDocument(c);
      return was.closeSent ? movedOn(was, *now) : codes::DocumentNotice{};
    }
  }
  // Still the baseline: no fiscal document since this one opened, so the
  // register still holds it, or closed it as no fiscal document (a deposit).
  const Cancelled cancelled = cancelOwnDocument(c, handle, where);
  if (!was.closeSent) return {};
  switch (cancelled) {
    case Cancelled::yes:
      return was.baseline ? told(was, codes::Fate::notDone) : unknownOf(was);
    case Cancelled::noneOpen:
      // The close went through: a deposit leaves no number to show it.
      if (!isReceipt(was)) return told(was, codes::Fate::done);
      return now ? told(was, codes::Fate::mayHave, *now) : unknownOf(was);
    case Cancelled::accepted:
    case Cancelled::unsure: break;
  }
  return now ? told(was, codes::Fate::mayHave, *now) : unknownOf(was);
}

// After an opening refused with 14: whether the register holds a document
// open (another client's, as this till's own was settled first).
codes::DocumentNotice busyNotice(Connection& c, std::int32_t handle) {
  device::ZelvarResponseGetState state;
  try {
    if (readAnswer(state, device::use::none, c.noted(c.intf->getState(handle)))) return {};
  } catch (...) {
    return {};
  }
  if ((state.dev_context.value & kDocumentOpenBit) == 0) return {};
  return {codes::Subject::registerBusy, codes::Fate::refused};
}

// What a shift's opening or closing or the settlement report did, from the
// register's last fiscal document before and after it and the shift's
// state after it: done when it is the very next document and the shift is
// as the task leaves it, not done when nothing moved and the shift is as it
// was, else not proven.
codes::DocumentNotice taskFate(codes::Subject subject, std::uint32_t before, std::uint32_t now,
                               std::optional<std::uint8_t> shiftState) {
  constexpr std::uint8_t kClosed = 0, kOpen = 1;
  const bool next = now == before + 1, still = now == before;
  bool leftAsDone = true, leftAsBefore = true;
  if (subject == codes::Subject::shiftOpening) {
    leftAsDone = shiftState == kOpen;
    leftAsBefore = shiftState == kClosed;
  } else if (subject == codes::Subject::shiftClosing) {
    leftAsDone = shiftState == kClosed;
    leftAsBefore = shiftState && *shiftState != kClosed;
  }
  if (next && leftAsDone) return {subject, codes::Fate::done, now};
  if (still && leftAsBefore) return {subject, codes::Fate::notDone};
  return {subject, codes::Fate::mayHave, now};
}

}  // namespace

std::optional<std::uint32_t> askLastFiscalDocument(Connection& c, std::int32_t handle) {
  device::ZelvarResponseGetFdState state;
  try {
    if (readAnswer(state, device::use::lastDocument, c.noted(c.intf->getFdState(handle)))) return std::nullopt;
  } catch (...) {  // a library that throws cannot be asked
    return std::nullopt;
  }
  // Absent, it is unknown: a register that leaves it out is not at document 0.
  if (!state.fd_last_doc.present) return std::nullopt;
  return state.fd_last_doc.value;
}

codes::DocumentNotice settleOwnDocument(Connection& c, std::int32_t handle, const zlog::Where& where) {
  if (!c.own.mayBeOpen) return {};
  const OwnDocument was = c.own;
  const codes::DocumentNotice notice = settledFate(c, handle, where);
  // A close that never reached the register printed nothing, whatever the
  // register's number did since (another client may have cancelled this
  // document while its connection was gone, and printed one of its own).
  if (was.closeSent && !was.closeReached && notice.fate != codes::Fate::none) return told(was, codes::Fate::notDone);
  return notice;
}

codes::DocumentNotice lookUpClosed(Connection& c, std::int32_t handle) {
  OwnDocument was;
  was.baseline = c.openedBaseline;
  const std::optional<std::uint32_t> now = was.baseline ? askLastFiscalDocument(c, handle) : std::nullopt;
  if (!now) return unknownOf(was);
  return movedOn(was, *now);
}

codes::DocumentNotice closeFate(Connection& c, codes::Subject subject, std::int64_t amount,
                                const zlog::Where& where) {
  // A reconnection settled it already; one that failed leaves it for later.
  if (c.own.mayBeOpen && c.own.closeSent && !c.connectionLost)
    c.settled = settleOwnDocument(c, c.deviceHandle, where);
  if (c.settled.fate != codes::Fate::none) return c.settled;
  OwnDocument asked;
  asked.subject = subject;
  asked.amount = amount;
  return unknownOf(asked);
}

DocumentSent sendDocument(Connection& c, const FiscalDocument& d, codes::Subject subject, std::int64_t amount,
                          const zlog::Where& where) {
  const std::int32_t handle = c.deviceHandle;
  DocumentSent sent;
  // A document of this till's that may still be open would refuse this one;
  // its fate was told when it was left.
  settleOwnDocument(c, handle, where);
  // Recorded before it goes out: a process that ends right after the
  // opening leaves its record to the next one.
  const OwnDocument before = c.own;
  OwnDocument opening;
  opening.mayBeOpen = true;
  opening.subject = subject;
  opening.amount = amount;
  c.own = opening;
  keepOwnDocument(c);
  device::Reply opened = thrownReply();
  try {
    opened = c.noted(c.intf->callTask(handle, device::kFremuOpenDoc, d.open));
  } catch (...) {
    logThrown(where);
  }
  if (opened.code != codes::kOk) {
    if (mayHaveDone(opened)) {
      // It may have opened all the same: this till's, cancelled at once.
      cancelOwnDocument(c, handle, where);
    } else {
      // Nothing opened: an earlier document left unsettled stays what it was.
      c.own = before;
      keepOwnDocument(c);
      if (opened.code == codes::kOperationNotAllowed && !c.own.mayBeOpen) sent.notice = busyNotice(c, handle);
    }
    sent.code = opened.code;
    return sent;
  }
  // No other client prints while it is open: its fate is told from here.
  c.own.baseline = c.openedBaseline = askLastFiscalDocument(c, handle);
  keepOwnDocument(c);
  if ((sent.code = sendLines(c, handle, d, where))) {
    cancelOwnDocument(c, handle, where);
    return sent;
  }
  device::Reply closed = thrownReply();
  try {
    closed = c.noted(c.intf->callTask(handle, device::kFremuCloseDoc, d.close));
  } catch (...) {
    logThrown(where);
  }
  sent.code = closed.code;
  if (closed.code == codes::kOk) {
    sent.closeAnswer = std::move(closed.text);
    c.own = OwnDocument();
    keepOwnDocument(c);
    return sent;
  }
  // Refused (a payment it cannot take): the document is still open. A
  // connection gone before the close is settled on the new one, as one cut
  // after it.
  if (!mayHaveDone(closed) && !c.seen.gone) {
    cancelOwnDocument(c, handle, where);
    return sent;
  }
  c.own.closeSent = true;
  c.own.closeReached = mayHaveDone(closed);
  keepOwnDocument(c);
  sent.closeUnconfirmed = true;
  return sent;
}

bool fiscalTaskBaseline(Connection& c, std::optional<std::uint32_t>& before) {
  // Another client may print between this read and the task: then the
  // number moves by more than one and nothing is proven.
  before = askLastFiscalDocument(c, c.deviceHandle);
  // A connection gone is made again before the task goes out.
  return before || !c.seen.gone;
}

codes::DocumentNotice fiscalTaskFate(Connection& c, codes::Subject subject, std::optional<std::uint32_t> before) {
  codes::DocumentNotice notice{subject, codes::Fate::mayHave};
  if (before && !c.connectionLost) {
    device::ZelvarResponseGetFdState state;
    try {
      if (readAnswer(state, device::use::lastDocument, c.noted(c.intf->getFdState(c.deviceHandle))) ==
          codes::kOk) {
        const std::optional<std::uint8_t> shiftState =
            state.fd_shift_state.present ? std::optional<std::uint8_t>(state.fd_shift_state.value) : std::nullopt;
        notice = taskFate(subject, *before, state.fd_last_doc.value, shiftState);
      }
    } catch (...) {  // a library that throws cannot be asked
    }
  }
  ZLOG_AS("AddInZelvar::fiscalTask", codes::noticeText(notice, false));
  return notice;
}

}  // namespace driver
