// Non-fiscal text documents: each line is a print call of its own.
#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "driver/receipt_requests.h"
#include "driver/text_document.h"
#include "xml/document_package.h"
#include "zlog/log.h"

namespace driver {

Code printTextDocument(Connection& c, const Text& id, const Text& package, const char* packageContext) {
  if (const Code code = admit(c, id)) return code;
  if (const Code code = need(package)) return code;
  if (packageContext) ZLOG_AS(packageContext, package.value);
  // Half a document is not printed: what does not read whole prints nothing.
  // So it is read twice, once to check it and once to print it, and never
  // held as a whole list of lines.
  const xml::DocumentRead check =
      xml::readDocumentItems(package.value, [](xml::DocumentItem&) { return true; });
  if (check != xml::DocumentRead::whole) return codes::kInputParametersError;
  // A failed line stops the document: the lines before it stay printed.
  return onConnection(c, [&] {
    Code code = codes::kOk;
    xml::readDocumentItems(package.value, [&](xml::DocumentItem& item) {
      code = c.noted(c.intf->callTask(c.deviceHandle, device::kFremuPrint, textLineRequest(item.kind, item.text).text())).code;
      return code == codes::kOk;
    });
    return code;
  });
}

}  // namespace driver
