#pragma once
#include "zlog/log.h"
