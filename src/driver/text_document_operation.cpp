// Non-fiscal text documents: each line is a print call of its own.
#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "driver/receipt_requests.h"
#include "driver/session.h"
#include "xml/document_package.h"
#include "zlog/log.h"

namespace driver {

Code Session::printTextDocument(const Text& id, const Text& package, const char* packageContext) {
  if (const Code code = admit(id)) return code;
  if (const Code code = need(package)) return code;
  if (packageContext) ZLOG_AS(packageContext, package.value);
  // Half a document is not printed: what does not read whole prints nothing.
  // So it is read twice, once to check it and once to print it, and never
  // held as a whole list of lines.
  const xml::DocumentRead check =
      xml::readDocumentItems(package.value, [](xml::DocumentItem&) { return true; });
  if (check != xml::DocumentRead::whole) return codes::kInputParametersError;
  // A failed line stops the document: the lines before it stay printed.
  return onConnection([&] {
    Code code = codes::kOk;
    xml::readDocumentItems(package.value, [&](xml::DocumentItem& item) {
      code = intf->fremuPrint(deviceHandle, textLineRequest(item.kind, item.text).text());
      return code == codes::kOk;
    });
    return code;
  });
}

}  // namespace driver
