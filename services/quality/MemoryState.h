/*
 * Three levels of memory pressure, numbered so that a higher value is worse.
 */
#pragma once
#include <cstdint>

#include "platform/reflect.h"

namespace Halvane::Quality {

enum class MemoryState : int32_t { OK = 0, ApproachingLimit = 1, Critical = 2 };
KL_ENUM(MemoryState, OK, ApproachingLimit, Critical)

}  // namespace Halvane::Quality
