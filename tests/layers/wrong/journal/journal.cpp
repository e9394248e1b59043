// A folder of its own that no row of the table names.
#include "zlog/log.h"
