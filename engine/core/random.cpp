/*
 * Draws ints and floats from one process-wide generator, seeded with 1 until Seed is called. Each
 * draw advances the shared sequence, so results depend on the seed and on the order of calls.
 */
#include "platform/random.h"

#include <random>

namespace kl::Random {
namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(1);
  return gen;
}
}  // namespace

void Seed(uint32_t seed) {
  Generator().seed(seed);
}

int Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range takes no draw, so the sequence stays where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<uint32_t>(maxExclusive - minInclusive);
  // Rejection sampling keeps every value equally likely and the sequence the same everywhere.
  uint32_t limit = std::mt19937::max() - std::mt19937::max() % span;
  // For a span of 10 the limit is 4294967290; the few draws from there up are repeated, as they
  // would favour small remainders.
  uint32_t r;
  do {
    r = static_cast<uint32_t>(Generator()());
  } while (r >= limit);
  return minInclusive + static_cast<int>(r % span);
}

float Value() {
  return static_cast<float>(static_cast<double>(Generator()()) /
                            static_cast<double>(std::mt19937::max()));
}

float Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace kl::Random
