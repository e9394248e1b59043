// Non-fiscal text documents: each line is a print call of its own.
#include "addin/addin_zelvar.h"
#include "device/result_code.h"
#include "device/zelvar_intf.h"
#include "driver/receipt_requests.h"
#include "xml/document_package.h"
#include "zlog/log.h"

bool AddInZelvar::printTextDocument(tVariant* params) {
  if (!startDeviceCall() || !checkDeviceId(params)) return false;
  std::string packageText;
  if (!readTextArg(params[1], packageText)) return false;
  ZLOG("AddInZelvar::printTextDocument", packageText);
  const xml::DocumentPackage package(packageText);
  // Half a document is not printed: what does not read whole prints nothing.
  if (!package.wellFormed) {
    resultCode = device::kInputParametersError;
    return false;
  }
  // A failed line stops the document: the lines before it stay printed.
  for (const xml::DocumentItem& item : package.items) {
    resultCode = intf->fremuPrint(deviceHandle, driver::textLineRequest(item.kind, item.text).text());
    if (resultCode != device::kOk) return false;
  }
  return true;
}
