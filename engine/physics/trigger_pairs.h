#pragma once
// Trigger entries: the pairs of colliders touching a trigger after each physics step, compared
// with those of the step before. A pair that was not there before is an entry, delivered once.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace kl {
class Collider;
}

namespace kl::engine {

struct TriggerEntry {
  Collider* trigger;  // a trigger collider
  Collider* other;    // what entered it (possibly a trigger too)
  ObjectId triggerId, otherId;
};

class TriggerPairs {
 public:
  bool Empty() const { return previous_.empty(); }

  // After a step: every overlapping pair (repeats allowed), then EndStep.
  void BeginStep() { current_.clear(); }
  void Overlap(Collider& trigger, Collider& other);
  void EndStep();

  // A collider that leaves the simulation or changes between solid and trigger: its pairs are
  // forgotten, so overlapping again counts as a new entry.
  void Forget(const Collider& collider);

  // The entries found since the last call, in a fixed order.
  std::vector<TriggerEntry> TakeEntries();

 private:
  using Key = std::pair<uint64_t, uint64_t>;
  struct Record {
    Key key;
    TriggerEntry entry;
  };
  std::vector<Record> current_;
  std::vector<Key> previous_;  // sorted
  std::vector<TriggerEntry> entries_;
};

// Calls OnTriggerEnter on the enabled components of both colliders' objects that have the hook,
// each with the other collider; skips a side whose colliders are gone.
void DeliverTriggerEntry(const TriggerEntry& entry);

}  // namespace kl::engine
