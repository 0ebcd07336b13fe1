#pragma once
// A physics probe's last answer, kept while the simulation and the probe's arguments stay the
// same. Between fixed steps the simulation only changes when a collider or body joins or leaves
// (Physics::QueryEpoch), so a unit asking the same probe again from the same place before the
// next step gets the same answer without a second query. Main thread.
#include <array>
#include <bit>
#include <cstdint>

#include "platform/physics.h"

template <size_t N>
class ProbeMemo {
 public:
  // The probe's arguments (numbers and layer masks), compared bit for bit.
  using Key = std::array<uint32_t, N>;

  template <class... Args>
  static Key KeyOf(Args... args) {
    static_assert(sizeof...(Args) == N);
    return {Bits(args)...};
  }

  // `ask()`'s answer for `key`: asked now, or kept from the last call.
  template <class Ask>
  bool Answer(const Key& key, Ask ask) {
    const uint64_t epoch = kl::Physics::QueryEpoch();
    if (!known_ || epoch != epoch_ || key != key_) {
      answer_ = ask();
      key_ = key;
      epoch_ = epoch;
      known_ = true;
    }
    return answer_;
  }

 private:
  static uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
  static uint32_t Bits(uint32_t v) { return v; }

  Key key_{};
  uint64_t epoch_ = 0;
  bool known_ = false;
  bool answer_ = false;
};
