#include "xml/value_forms.h"
#include "../addin/texts.h"
#include "zelvar_build_version.h"
#include "platform/utf.h"
// Nothing of zlog/: the row's zlog is one too many.
