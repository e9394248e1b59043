// Every include here is one the component may make.
#include "addin/methods.h"
#include "driver/session.h"
#include "config/addin_config.h"
#include "host/abi.h"
#include "platform/wide.h"
#include "codes/result_codes.h"
#include "zlog/log.h"
