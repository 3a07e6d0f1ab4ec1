// The language reports its errors through the common error report of core/errors.h.
#pragma once
#include "core/errors.h"
