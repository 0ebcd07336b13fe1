/*
 * Turns the touching pairs reported in each step into one-time entry events. Overlap records
 * pairs, EndStep queues those absent from the step before, and TakeEntries hands the queue over
 * for DeliverTriggerEntry to call both sides. Ids travel beside the pointers so delivery can
 * detect a collider destroyed meanwhile.
 */
#include "engine/physics/trigger_pairs.h"

#include <algorithm>

#include "engine/core/world.h"
#include "platform/physics.h"

namespace kl::engine {

namespace {
uint64_t Pack(ObjectId id) {
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Compares addresses only, so `c` may already dangle.
bool Alive(const Collider* c, ObjectId id) {
  return Object::Find(id) == static_cast<const Object*>(c);
}

void CallSide(Collider& self, ObjectId selfId, Collider& other, ObjectId otherId) {
  if (!Alive(&self, selfId) || !Alive(&other, otherId)) return;
  // Collected first, since a hook may change the component list.
  std::vector<Component*> targets;
  for (const auto& c : self.gameObject().Components()) {
    if (c->Type().hooks & kHookOnTriggerEnter) targets.push_back(c.get());
  }
  for (Component* c : targets) {
    if (!Alive(&other, otherId) || !c->IsActiveAndEnabled()) continue;
    World::SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
  }
}
}  // namespace

void TriggerPairs::Overlap(Collider& trigger, Collider& other) {
  // Smaller id first: packed ids 7 and 3 give (3, 7) whichever is the trigger.
  uint64_t a = Pack(trigger.Id()), b = Pack(other.Id());
  current_.push_back(
      {{std::min(a, b), std::max(a, b)}, {&trigger, &other, trigger.Id(), other.Id()}});
}

void TriggerPairs::EndStep() {
  // Stable, so among repeats the first reported record survives and decides which side is
  // `trigger`.
  std::stable_sort(current_.begin(), current_.end(),
                   [](const Record& x, const Record& y) { return x.key < y.key; });
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Record& x, const Record& y) { return x.key == y.key; }),
                 current_.end());
  for (const Record& r : current_) {
    if (!std::binary_search(previous_.begin(), previous_.end(), r.key)) entries_.push_back(r.entry);
  }
  // Copied in key order, which the next step's binary search needs.
  previous_.clear();
  for (const Record& r : current_)
    previous_.push_back(r.key);
}

void TriggerPairs::Forget(const Collider& collider) {
  uint64_t id = Pack(collider.Id());
  // Erasing keeps the remaining keys sorted.
  std::erase_if(previous_, [id](const Key& k) { return k.first == id || k.second == id; });
  std::erase_if(entries_, [&](const TriggerEntry& e) {
    return e.trigger == &collider || e.other == &collider;
  });
}

std::vector<TriggerEntry> TriggerPairs::TakeEntries() {
  std::vector<TriggerEntry> out;
  out.swap(entries_);
  return out;
}

void DeliverTriggerEntry(const TriggerEntry& entry) {
  CallSide(*entry.trigger, entry.triggerId, *entry.other, entry.otherId);
  CallSide(*entry.other, entry.otherId, *entry.trigger, entry.triggerId);
}

}  // namespace kl::engine
