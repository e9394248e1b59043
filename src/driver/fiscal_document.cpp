#include "driver/fiscal_document.h"

#include <exception>

#include "codes/result_codes.h"
#include "device/request.h"
#include "device/zelvar_intf.h"
#include "driver/receipt_requests.h"
#include "xml/item_kind.h"
#include "zlog/log.h"

namespace driver {

namespace {

bool isFiscalPosition(const xml::CheckItem& item) {
  return item.knownElement && item.kind == xml::kFiscalString;
}

// Everything but the lines; false when the package cannot be sent.
bool buildEnds(const xml::CheckPackage& p, const device::Request& open, FiscalDocument& d) {
  device::Request close;
  if (!closeDocumentRequest(p, close)) return false;
  d.open = open.text();
  d.close = close.text();
  return true;
}

// A package the reader could not take whole sends nothing.
bool readWhole(const xml::CheckPackage& p) {
  if (p.wellFormed()) return true;
  ZLOG_AS("FiscalDocument::build", "package refused: ", p.refusal);
  return false;
}

}  // namespace

codes::ResultCode buildReceipt(const xml::CheckPackage& p, FiscalDocument& d) {
  if (!readWhole(p)) return codes::kInputParametersError;
  std::int32_t docKind = 0;
  if (!receiptDocKind(p.operationType, docKind)) return codes::kInputParametersError;
  const device::Request receiptAgent = agentRequest(p.agentType, p.agent, p.vendor);
  const std::string receiptAgentText = receiptAgent.empty() ? std::string() : receiptAgent.text();
  d.lines.clear();
  d.lines.reserve(p.positions.size());
  for (const xml::CheckItem& item : p.positions) {
    if (!item.knownElement) return codes::kInputParametersError;
    if (item.kind == xml::kTextString) {
      d.lines.push_back({LineCall::AddText, textLineRequest(item.kind, item.text).text(), "text item"});
    } else if (xml::isBarcode(item.kind)) {
      d.lines.push_back(
          {LineCall::AddText, textLineRequest(item.kind, item.barcodeValue).text(), "barcode item"});
    } else {
      device::Request position;
      if (!positionRequest(item, position)) return codes::kInputParametersError;
      d.lines.push_back({LineCall::AddItem, position.text(), "position item"});
      // The position's own agent data, else the receipt's.
      const device::Request own = agentRequest(item.calculationAgent, item.agent, item.vendor);
      if (!own.empty()) {
        d.lines.push_back({LineCall::SetAgent, own.text(), nullptr});
      } else if (!receiptAgentText.empty()) {
        d.lines.push_back({LineCall::SetAgent, receiptAgentText, nullptr});
      }
    }
  }
  return buildEnds(p, openDocumentRequest(p, docKind), d) ? codes::kOk : codes::kInputParametersError;
}

codes::ResultCode buildCorrection(const xml::CheckPackage& p, FiscalDocument& d) {
  if (!readWhole(p)) return codes::kInputParametersError;
  std::int32_t docKind = 0;
  if (!correctionDocKind(p.operationType, docKind)) return codes::kInputParametersError;
  d.lines.clear();
  for (const xml::CheckItem& item : p.positions) {
    if (!item.knownElement) return codes::kInputParametersError;
    if (!isFiscalPosition(item)) continue;  // a correction prints no text lines
    device::Request position;
    if (!correctionPositionRequest(item, position)) return codes::kInputParametersError;
    d.lines.push_back({LineCall::AddItem, position.text(), nullptr});
  }
  return buildEnds(p, openCorrectionRequest(p, docKind), d) ? codes::kOk
                                                            : codes::kInputParametersError;
}

namespace {

void logException(const zlog::Where& where, const char* what) noexcept {
  try {
    ZLOG_AT(where, "exception: ", what);
  } catch (...) {
  }
}

// One device call of the document; an exception from the library (or memory
// running out) ends it as code 5, logged, and as an answer not confirmed.
template <typename Call>
codes::ResultCode guardedCall(const zlog::Where& where, Call&& call) noexcept {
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
codes::ResultCode sendLines(device::ZelvarIntf& intf, std::int32_t handle, const FiscalDocument& d,
                            const zlog::Where& where) {
  for (const DocumentLine& line : d.lines) {
    if (line.logLabel) {
      ZLOG_AT(where, line.logLabel);
      ZLOG_AT(where, line.request);
    }
    const codes::ResultCode code = guardedCall(where, [&] {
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

// The one cancel after a failure; the document stays unsure unless the
// register confirms it.
void cancelOpenDocument(device::ZelvarIntf& intf, std::int32_t handle, const zlog::Where& where, bool& unsure) {
  unsure = guardedCall(where, [&] { return intf.fremuCancelDoc(handle); }) != codes::kOk;
}

// Whether a failed task may have done its work: anything but the register's
// clear refusal (a thrown call included).
bool mayHaveDone(const device::ZelvarIntf& intf, bool thrown) {
  return thrown || intf.lastTaskEnd() != device::TaskEnd::refused;
}

}  // namespace

codes::ResultCode sendDocument(device::ZelvarIntf& intf, std::int32_t handle, const FiscalDocument& d,
                               const zlog::Where& where, std::string& closeAnswer, bool& unsure,
                               bool& closeUnconfirmed) {
  closeUnconfirmed = false;
  // A document an earlier operation may have left open would refuse this one.
  if (unsure) {
    guardedCall(where, [&] { return intf.fremuCancelDoc(handle); });
    unsure = false;
  }
  // An opening the register did not clearly refuse may have opened the
  // document: it gets the cancel a failed line gets.
  bool thrown = true;
  const codes::ResultCode opened = guardedCall(where, [&] {
    const codes::ResultCode code = intf.fremuOpenDoc(handle, d.open);
    thrown = false;
    return code;
  });
  if (opened != codes::kOk) {
    if (mayHaveDone(intf, thrown)) cancelOpenDocument(intf, handle, where, unsure);
    return opened;
  }
  unsure = true;
  if (const codes::ResultCode code = sendLines(intf, handle, d, where)) {
    cancelOpenDocument(intf, handle, where, unsure);
    return code;
  }
  thrown = true;
  const codes::ResultCode closed = guardedCall(where, [&] {
    const codes::ResultCode code = intf.fremuCloseDoc(handle, d.close, &closeAnswer);
    thrown = false;
    return code;
  });
  if (closed == codes::kOk) {
    unsure = false;
    return closed;
  }
  closeUnconfirmed = mayHaveDone(intf, thrown);
  cancelOpenDocument(intf, handle, where, unsure);
  return closed;
}

}  // namespace driver
