/*
 * Gives each Object an id made of a slot index and a generation, and resolves ids back to
 * pointers. Construction reuses a freed slot or appends one; destruction empties the slot and puts
 * it on the free list under a new generation.
 */
#include "platform/object.h"

#include <vector>

namespace kl {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 is never handed out, so a default ObjectId never resolves.
struct ObjectTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> free;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() {
  ObjectTable& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
}

Object::~Object() {
  ObjectTable& t = Table();
  Slot& s = t.slots[id_.index];
  s.object = nullptr;
  // Makes old ids of this slot stale: after {3, 1} dies, the next object there is {3, 2}, and
  // Find({3, 1}) returns null.
  ++s.generation;
  t.free.push_back(id_.index);
}

Object* Object::Find(ObjectId id) {
  const ObjectTable& t = Table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
  const ObjectTable& t = Table();
  return t.slots.size() - 1 - t.free.size();
}

}  // namespace kl
