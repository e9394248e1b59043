// Shift, cash, status and registration methods whose handlers are not built
// yet. They do the start every device handler shares and then answer
// "Unsupported" rather than pretend.
#include "addin/addin_zelvar.h"

bool AddInZelvar::getDataKKT(tVariant* params) { return deviceMethodNotBuilt(params); }
bool AddInZelvar::operationFDrive(tVariant* params) { return deviceMethodNotBuilt(params); }
bool AddInZelvar::openShift(tVariant* params) { return deviceMethodNotBuilt(params); }
bool AddInZelvar::closeShift(tVariant* params) { return deviceMethodNotBuilt(params); }
bool AddInZelvar::cashInOutcome(tVariant* params) { return deviceMethodNotBuilt(params); }
bool AddInZelvar::getCurrentStatus(tVariant* params) { return deviceMethodNotBuilt(params); }
bool AddInZelvar::reportCurrentStatusOfSettlements(tVariant* params) {
  return deviceMethodNotBuilt(params);
}
