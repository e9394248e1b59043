#include "xml/value_forms.h"
#include "../addin/texts.h"
#include "zelvar_build_version.h"
