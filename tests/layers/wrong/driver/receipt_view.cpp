// A driver file reaching up into the component.
#include "driver/receipt_view.h"
#include "device/request.h"
#include "addin/addin_zelvar.h"
#include "xml/output_documents.h"
#include "codes/result_codes.h"
#include "platform/wide.h"
#include "zlog/log.h"
#include <string>
