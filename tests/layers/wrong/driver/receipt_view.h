#pragma once
// The settings are the component's to read: the driver does not link config.
#  include "config/addin_config.h"
