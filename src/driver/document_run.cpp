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
#include "driver/fiscal_document.h"
#include "driver/session.h"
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

// One device call of the document; an exception from the library (or memory
// running out) ends it as code 5, logged, and as an answer not confirmed.
template <typename Call>
Code guardedCall(const zlog::Where& where, Call&& call) noexcept {
  try {
    return call();
  } catch (const std::exception& e) {
    logException(where, e.what());
  } catch (...) {
    logException(where, "not a standard exception");
  }
  return codes::kUnknownError;
}

// The lines; the first failing call's code.
Code sendLines(device::ZelvarIntf& intf, std::int32_t handle, const FiscalDocument& d, const zlog::Where& where) {
  for (const DocumentLine& line : d.lines) {
    if (line.logLabel) {
      ZLOG_AT(where, line.logLabel);
      ZLOG_AT(where, line.request);
    }
    const Code code = guardedCall(where, [&] {
      switch (line.call) {
        case LineCall::AddText: return intf.fremuAddText(handle, line.request);
        case LineCall::AddItem: return intf.fremuAddItem(handle, line.request);
        case LineCall::SetAgent: return intf.fremuSetAgent(handle, line.request);
      }
      return codes::kUnknownError;
    });
    if (code != codes::kOk) return code;
  }
  return codes::kOk;
}

// Whether a failed task may have done its work: anything but the register's
// clear refusal (a thrown call included).
bool mayHaveDone(const device::ZelvarIntf& intf, bool thrown) {
  return thrown || intf.lastTaskEnd() != device::TaskEnd::refused;
}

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

}  // namespace

Session::Cancelled Session::cancelOwnDocument(std::int32_t handle, const zlog::Where& where) {
  bool thrown = true;
  const Code code = guardedCall(where, [&] {
    const Code cancelled = intf->fremuCancelDoc(handle);
    thrown = false;
    return cancelled;
  });
  Cancelled found = Cancelled::unsure;
  if (code == codes::kOk) {
    found = Cancelled::yes;
  } else if (!thrown && intf->lastRefusal() == kAlreadySo) {
    found = Cancelled::noneOpen;
  } else if (!thrown && intf->lastTaskAccepted()) {
    // Taken, its answer lost: it is not sent again, since by the time it
    // would be, the document open may be another till's.
    found = Cancelled::accepted;
  }
  if (found != Cancelled::unsure) {
    own = OwnDocument();
    keepOwnDocument();
  }
  return found;
}

codes::DocumentNotice Session::settleOwnDocument(std::int32_t handle, const zlog::Where& where) {
  if (!own.mayBeOpen) return {};
  const OwnDocument was = own;
  const codes::DocumentNotice notice = settledFate(handle, where);
  // A close that never reached the register printed nothing, whatever the
  // register's number did since (another client may have cancelled this
  // document while its connection was gone, and printed one of its own).
  if (was.closeSent && !was.closeReached && notice.fate != codes::Fate::none) return told(was, codes::Fate::notDone);
  return notice;
}

codes::DocumentNotice Session::settledFate(std::int32_t handle, const zlog::Where& where) {
  const OwnDocument was = own;
  std::optional<std::uint32_t> now;
  if (was.baseline) {
    now = askLastFiscalDocument(handle);
    // Whose document the register holds cannot be told now: nothing is
    // cancelled, and the next call looks again.
    if (!now) return was.closeSent ? unknownOf(was) : codes::DocumentNotice{};
    if (*now != *was.baseline) {
      own = OwnDocument();
      keepOwnDocument();
      return was.closeSent ? movedOn(was, *now) : codes::DocumentNotice{};
    }
  }
  // Still the baseline: no fiscal document since this one opened, so the
  // register still holds it, or closed it as no fiscal document (a deposit).
  const Cancelled cancelled = cancelOwnDocument(handle, where);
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

codes::DocumentNotice Session::lookUpClosed(std::int32_t handle) {
  OwnDocument was;
  was.baseline = openedBaseline;
  const std::optional<std::uint32_t> now = was.baseline ? askLastFiscalDocument(handle) : std::nullopt;
  if (!now) return unknownOf(was);
  return movedOn(was, *now);
}

codes::DocumentNotice Session::closeFate(codes::Subject subject, std::int64_t amount, const zlog::Where& where) {
  // A reconnection settled it already; one that failed leaves it for later.
  if (own.mayBeOpen && own.closeSent && !connectionLost) settled = settleOwnDocument(deviceHandle, where);
  if (settled.fate != codes::Fate::none) return settled;
  OwnDocument asked;
  asked.subject = subject;
  asked.amount = amount;
  return unknownOf(asked);
}

codes::DocumentNotice Session::busyNotice(std::int32_t handle) {
  device::ZelvarResponseGetState state;
  try {
    if (readAnswer(state, device::use::none, [&](std::string* t) { return intf->getState(handle, t); }))
      return {};
  } catch (...) {
    return {};
  }
  if ((state.dev_context.value & kDocumentOpenBit) == 0) return {};
  return {codes::Subject::registerBusy, codes::Fate::refused};
}

Code Session::sendDocument(const FiscalDocument& d, codes::Subject subject, std::int64_t amount,
                           const zlog::Where& where, std::string& closeAnswer, bool& closeUnconfirmed,
                           codes::DocumentNotice& notice) {
  const std::int32_t handle = deviceHandle;
  closeUnconfirmed = false;
  // A document of this till's that may still be open would refuse this one;
  // its fate was told when it was left.
  settleOwnDocument(handle, where);
  // Recorded before it goes out: a process that ends right after the
  // opening leaves its record to the next one.
  const OwnDocument before = own;
  OwnDocument opening;
  opening.mayBeOpen = true;
  opening.subject = subject;
  opening.amount = amount;
  own = opening;
  keepOwnDocument();
  bool thrown = true;
  const Code opened = guardedCall(where, [&] {
    const Code code = intf->fremuOpenDoc(handle, d.open);
    thrown = false;
    return code;
  });
  if (opened != codes::kOk) {
    if (mayHaveDone(*intf, thrown)) {
      // It may have opened all the same: this till's, cancelled at once.
      cancelOwnDocument(handle, where);
    } else {
      // Nothing opened: an earlier document left unsettled stays what it was.
      own = before;
      keepOwnDocument();
      if (opened == codes::kOperationNotAllowed && !own.mayBeOpen) notice = busyNotice(handle);
    }
    return opened;
  }
  // No other client prints while it is open: its fate is told from here.
  own.baseline = openedBaseline = askLastFiscalDocument(handle);
  keepOwnDocument();
  if (const Code code = sendLines(*intf, handle, d, where)) {
    cancelOwnDocument(handle, where);
    return code;
  }
  thrown = true;
  const Code closed = guardedCall(where, [&] {
    const Code code = intf->fremuCloseDoc(handle, d.close, &closeAnswer);
    thrown = false;
    return code;
  });
  if (closed == codes::kOk) {
    own = OwnDocument();
    keepOwnDocument();
    return closed;
  }
  // Refused (a payment it cannot take): the document is still open. A
  // connection gone before the close is settled on the new one, as one cut
  // after it.
  if (!mayHaveDone(*intf, thrown) && !intf->handleTrace().gone) {
    cancelOwnDocument(handle, where);
    return closed;
  }
  own.closeSent = true;
  own.closeReached = mayHaveDone(*intf, thrown);
  keepOwnDocument();
  closeUnconfirmed = true;
  return closed;
}

namespace {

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

Code Session::fiscalTask(codes::Subject subject, const std::function<Code()>& task, codes::DocumentNotice& notice) {
  std::optional<std::uint32_t> before;
  bool unclear = false;
  const Code code = onConnection([&] {
    // Another client may print between this read and the task: then the
    // number moves by more than one and nothing is proven.
    before = askLastFiscalDocument(deviceHandle);
    // A connection gone is made again before the task goes out.
    if (!before && intf->handleTrace().gone) return codes::kInvalidDeviceId;
    const Code done = task();
    unclear = done != codes::kOk && intf->lastTaskEnd() != device::TaskEnd::refused;
    return done;
  });
  if (!unclear) return code;
  notice = {subject, codes::Fate::mayHave};
  if (before && !connectionLost) {
    device::ZelvarResponseGetFdState state;
    try {
      if (readAnswer(state, device::use::lastDocument,
                     [&](std::string* t) { return intf->getFdState(deviceHandle, t); }) == codes::kOk) {
        const std::optional<std::uint8_t> shiftState =
            state.fd_shift_state.present ? std::optional<std::uint8_t>(state.fd_shift_state.value) : std::nullopt;
        notice = taskFate(subject, *before, state.fd_last_doc.value, shiftState);
      }
    } catch (...) {  // a library that throws cannot be asked
    }
  }
  ZLOG(codes::noticeText(notice, false));
  return code;
}

}  // namespace driver
