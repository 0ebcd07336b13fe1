#pragma once
// Random numbers, from one generator seeded by the command line (--seed, default 1), so a run
// is repeatable. Main thread.
#include <cstdint>

namespace kl::Random {

// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// A number in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// A number in [0, 1].
float Value();
void Seed(uint32_t seed);

}  // namespace kl::Random
