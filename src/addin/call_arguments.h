#pragma once
// The records of a host call's arguments, one per parameter, so that the
// call can be made again from the log: "argument <n> <kind> <value>".
#include "host/variant.h"

namespace addin {

// Kinds: "text" (escaped, zlog/escape.h), "number", "real" (the shortest
// form that reads back the same), "bool", "empty", or "tag <n>" for others.
// A package the method logs itself is not logged twice: "logged <context>",
// the text is the message of the call's next record under that context.
void logArguments(long method, const tVariant* params, long count);

}  // namespace addin
