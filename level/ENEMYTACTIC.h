#pragma once
// How an enemy is told to treat the hero, and the hero's distance band as one enemy sees it.
#include "platform/reflect.h"

enum class ENEMYTACTIC : int32_t {
  ENGAGE = 0,
  KEEPCLOSEDISTANCE = 1,
  KEEPMEDIUMDISTANCE = 2,
  KEEPFARDISTANCE = 3,
  STANDSTILL = 4,
};
KL_ENUM(ENEMYTACTIC, ENGAGE, KEEPCLOSEDISTANCE, KEEPMEDIUMDISTANCE, KEEPFARDISTANCE, STANDSTILL)

enum class RANGE : int32_t { ATTACKRANGE = 0, CLOSERANGE = 1, MIDRANGE = 2, FARRANGE = 3 };
KL_ENUM(RANGE, ATTACKRANGE, CLOSERANGE, MIDRANGE, FARRANGE)
