// Non-fiscal text documents: each line is a print call of its own.
#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "driver/receipt_requests.h"
#include "driver/session.h"
#include "xml/document_package.h"
#include "zlog/log.h"

namespace driver {

Code Session::printTextDocument(const Text& id, const Text& package) {
  if (const Code code = admit(id)) return code;
  if (const Code code = need(package)) return code;
  ZLOG(package.value);
  const xml::DocumentPackage document(package.value);
  // Half a document is not printed: what does not read whole prints nothing.
  if (!document.wellFormed) return codes::kInputParametersError;
  // A failed line stops the document: the lines before it stay printed.
  for (const xml::DocumentItem& item : document.items)
    if (const Code code = intf->fremuPrint(deviceHandle, textLineRequest(item.kind, item.text).text()))
      return code;
  return codes::kOk;
}

}  // namespace driver
