#pragma once
// The analytics event parameter the framework's loggers take: the analytics service's own type,
// which the game names through this header because it reaches the sdk only through the framework.
#include "sdk/analytics/Parameter.h"
