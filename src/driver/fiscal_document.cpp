/*
 * Turns a parsed package into the texts of one register document: the open request, the lines in
 * package order and the close request. Both builders first refuse a package that was not read
 * whole, then map its operation type to a document kind, append the lines and build the two ends
 * last. A step that fails ends the build with kInputParametersError and may leave some lines
 * already in the document, so the result is usable only on kOk.
 */
#include "driver/fiscal_document.h"

#include "codes/result_codes.h"
#include "device/request.h"
#include "driver/receipt_requests.h"
#include "xml/package_reading.h"
#include "zlog/log.h"

namespace driver {

namespace {

bool isFiscalPosition(const xml::CheckItem& item) {
  return item.knownElement && item.kind == xml::kFiscalString;
}

// Everything but the lines; false when the package cannot be sent.
bool buildEnds(const xml::CheckPackage& p, const device::Request& open, FiscalDocument& d) {
  // The close request is the one that can fail, so it is built first: on failure neither end of
  // the document is changed.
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
  // Built once and repeated for each position without agent data of its own; when it is empty,
  // such positions get no agent line.
  const device::Request receiptAgent = agentRequest(p.agentType, p.agent, p.vendor);
  const std::string receiptAgentText = receiptAgent.empty() ? std::string() : receiptAgent.text();
  d.lines.clear();
  // A lower bound: a position with agent data takes two lines, so three of them make six.
  d.lines.reserve(p.positions.size());
  for (const xml::CheckItem& item : p.positions) {
    if (!item.knownElement) return codes::kInputParametersError;
    if (item.kind == xml::kTextString) {
      d.lines.push_back({device::kFremuAddText, textLineRequest(item.kind, item.text).text(), "text item"});
    } else if (xml::isBarcode(item.kind)) {
      d.lines.push_back(
          {device::kFremuAddText, textLineRequest(item.kind, item.barcodeValue).text(), "barcode item"});
    } else {
      device::Request position;
      if (!positionRequest(item, position)) return codes::kInputParametersError;
      d.lines.push_back({device::kFremuAddItem, position.text(), "position item"});
      // The position's own agent data, else the receipt's.
      const device::Request own = agentRequest(item.calculationAgent, item.agent, item.vendor);
      if (!own.empty()) {
        // The agent line comes straight after its position's line; the null label keeps it out of
        // the log.
        d.lines.push_back({device::kFremuSetAgent, own.text(), nullptr});
      } else if (!receiptAgentText.empty()) {
        d.lines.push_back({device::kFremuSetAgent, receiptAgentText, nullptr});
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
    // Checked before the skip below, so an unknown element refuses the whole correction instead of
    // being dropped like a text line.
    if (!item.knownElement) return codes::kInputParametersError;
    if (!isFiscalPosition(item)) continue;  // a correction prints no text lines
    device::Request position;
    if (!correctionPositionRequest(item, position)) return codes::kInputParametersError;
    d.lines.push_back({device::kFremuAddItem, position.text(), nullptr});
  }
  return buildEnds(p, openCorrectionRequest(p, docKind), d) ? codes::kOk
                                                            : codes::kInputParametersError;
}

}  // namespace driver
