#include "driver/fiscal_document.h"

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

std::int32_t buildReceipt(const xml::CheckPackage& p, FiscalDocument& d) {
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

std::int32_t buildCorrection(const xml::CheckPackage& p, FiscalDocument& d) {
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

// The lines and the close; the first failing call's code.
std::int32_t sendLinesAndClose(device::ZelvarIntf& intf, std::int32_t handle, const FiscalDocument& d,
                               const zlog::Where& where, std::string& closeAnswer) {
  for (const DocumentLine& line : d.lines) {
    if (line.logLabel) {
      ZLOG_AT(where, line.logLabel);
      ZLOG_AT(where, line.request);
    }
    std::int32_t code = codes::kOk;
    switch (line.call) {
      case LineCall::AddText: code = intf.fremuAddText(handle, line.request); break;
      case LineCall::AddItem: code = intf.fremuAddItem(handle, line.request); break;
      case LineCall::SetAgent: code = intf.fremuSetAgent(handle, line.request); break;
    }
    if (code != codes::kOk) return code;
  }
  return intf.fremuCloseDoc(handle, d.close, &closeAnswer);
}

// The one cancel after a failure; the document stays unsure unless the
// register confirms it.
void cancelOpenDocument(device::ZelvarIntf& intf, std::int32_t handle, bool& unsure) noexcept {
  try {
    unsure = intf.fremuCancelDoc(handle) != codes::kOk;
  } catch (...) {
    unsure = true;
  }
}

}  // namespace

std::int32_t sendDocument(device::ZelvarIntf& intf, std::int32_t handle, const FiscalDocument& d,
                          const zlog::Where& where, std::string& closeAnswer, bool& unsure) {
  // A document an earlier operation may have left open would refuse this one.
  if (unsure) {
    intf.fremuCancelDoc(handle);
    unsure = false;
  }
  // An opening the register did not clearly refuse may have opened the
  // document: it gets the cancel a failed line gets.
  std::int32_t opened = codes::kOk;
  try {
    opened = intf.fremuOpenDoc(handle, d.open);
  } catch (...) {
    cancelOpenDocument(intf, handle, unsure);
    throw;
  }
  if (opened != codes::kOk) {
    if (intf.lastTaskEnd() != device::TaskEnd::refused) cancelOpenDocument(intf, handle, unsure);
    return opened;
  }
  unsure = true;
  std::int32_t code = codes::kOk;
  try {
    code = sendLinesAndClose(intf, handle, d, where, closeAnswer);
  } catch (...) {
    cancelOpenDocument(intf, handle, unsure);
    throw;
  }
  if (code == codes::kOk) {
    unsure = false;
  } else {
    cancelOpenDocument(intf, handle, unsure);
  }
  return code;
}

}  // namespace driver
