// Receipt and text-document methods whose handlers are not built yet. They do
// the start every device handler shares and then answer "Unsupported" rather
// than pretend.
#include "addin/addin_zelvar.h"

bool AddInZelvar::processCheck(tVariant* params) { return deviceMethodNotBuilt(params); }
bool AddInZelvar::processCorrectionCheck(tVariant* params) { return deviceMethodNotBuilt(params); }
bool AddInZelvar::printTextDocument(tVariant* params) { return deviceMethodNotBuilt(params); }
