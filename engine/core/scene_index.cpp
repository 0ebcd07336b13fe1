/*
 * Keeps lists of tagged objects and renderers and answers searches from them with cached results.
 * Each update of the lists raises a version, and a search rebuilds its answer when that version
 * has moved on. Reached climbs from an object to its root to decide whether a walk would visit it
 * and, for tags, at which position. Both searches first ask UnbuiltInReach and return nullptr if
 * the caller has to walk instead.
 */
#include "engine/core/scene_index.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"
#include "platform/renderer.h"

namespace kl {

namespace {

// Removes `item` from `list` by moving the last one into its place; `slot` is where each item
// is kept in its list.
template <class T, class Slot>
void UnlistIndexed(std::vector<T*>& list, T& item, Slot slot) {
  int at = slot(item);
  // A negative slot means the item is not listed, so removing it twice does nothing.
  if (at < 0) return;
  T* last = list.back();
  list[static_cast<size_t>(at)] = last;
  slot(*last) = at;
  list.pop_back();
  // Must come last: if the item is itself the last one, the line that updates the moved item's
  // slot has just written to this same slot. Removing a from [a, b, c] leaves [c, b], with c's
  // slot now 0.
  slot(item) = -1;
}

template <class T, class Slot>
void ListIndexed(std::vector<T*>& list, T& item, Slot slot) {
  slot(item) = static_cast<int>(list.size());
  list.push_back(&item);
}

}  // namespace

void SceneIndex::Retagged(GameObject& object, std::string_view from, std::string_view to) {
  Changed();
  auto slot = [](GameObject& g) -> int& { return g.tagSlot_; };
  if (from != kUntagged) {
    if (auto it = tags_.find(from); it != tags_.end())
      UnlistIndexed(it->second.members, object, slot);
  }
  if (to != kUntagged) {
    auto it = tags_.find(to);
    if (it == tags_.end()) it = tags_.emplace(std::string(to), TagEntry{}).first;
    ListIndexed(it->second.members, object, slot);
  }
}

void SceneIndex::Forget(GameObject& object) {
  Changed();
  if (object.tagSlot_ < 0) return;
  // Looks in the list of the object's current tag, so tag_ must still be the tag it was last
  // listed under.
  if (auto it = tags_.find(object.tag_); it != tags_.end()) {
    UnlistIndexed(it->second.members, object, [](GameObject& g) -> int& { return g.tagSlot_; });
  }
}

void SceneIndex::Added(Component& component) {
  if (!ComponentCast<Renderer>(&component)) return;
  Changed();
  ListIndexed(renderers_, component, [](Component& c) -> int& { return c.indexSlot_; });
}

void SceneIndex::Removed(Component& component) {
  Changed();
  // No cast is made here; the slot alone tells whether the component is listed.
  UnlistIndexed(renderers_, component, [](Component& c) -> int& { return c.indexSlot_; });
}

void SceneIndex::Waits(const GameObject& object) {
  Changed();
  waiting_.push_back(&object);
}

void SceneIndex::Built(const GameObject& object) {
  Changed();
  std::erase(waiting_, &object);
}

// A single inactive object on the way up makes the answer false. The place is collected from the
// object upwards and reversed at the end, so that it starts with the root.
bool SceneIndex::Reached(const GameObject& object, std::vector<uint32_t>* place) const {
  if (place) place->clear();
  const GameObject* o = &object;
  for (;;) {
    if (!o->activeSelf_) return false;
    const Transform* parent = o->transform_.parent_;
    if (!parent) break;
    if (place) {
      const std::vector<Transform*>& siblings = parent->children_;
      auto at = std::find(siblings.begin(), siblings.end(), &o->transform_);
      place->push_back(static_cast<uint32_t>(at - siblings.begin()));
    }
    o = &parent->owner_;
  }
  int handle = o->sceneHandle_;
  // For a root in building_, the scene recorded there takes precedence over its own handle.
  for (const auto& [building, of] : world_.building_) {
    if (building == o) handle = of;
  }
  const std::vector<GameObject*>* roots = nullptr;
  size_t before = 0;
  if (handle == World::kPersistentScene) {
    roots = &world_.persistent_;
  } else if (handle == world_.active_.handle) {
    roots = &world_.active_.roots;
    // Active roots are numbered after the persistent ones. With two persistent roots, the second
    // child of the first active root gets the place {2, 1}.
    before = world_.persistent_.size();
  } else {
    return false;
  }
  if (!place) return true;
  auto at = std::find(roots->begin(), roots->end(), o);
  // Happens only when a place is asked for; without one, the scene handle alone decides.
  if (at == roots->end()) return false;
  place->push_back(static_cast<uint32_t>(before + static_cast<size_t>(at - roots->begin())));
  std::reverse(place->begin(), place->end());
  return true;
}

bool SceneIndex::UnbuiltInReach() {
  // The check climbs from each waiting object, so its result is kept until the version changes.
  if (unbuiltCheckedAt_ != version_) {
    unbuiltCheckedAt_ = version_;
    unbuiltInReach_ = std::any_of(waiting_.begin(), waiting_.end(),
                                  [this](const GameObject* g) { return Reached(*g, nullptr); });
  }
  return unbuiltInReach_;
}

const std::vector<GameObject*>* SceneIndex::WithTag(std::string_view tag) {
  if (tag == kUntagged || UnbuiltInReach()) return nullptr;
  static const std::vector<GameObject*> kNone;
  auto it = tags_.find(tag);
  // A tag that was never listed gives an empty list, since nullptr would send the caller on a
  // walk.
  if (it == tags_.end()) return &kNone;
  TagEntry& entry = it->second;
  if (entry.answeredAt != version_) {
    entry.answeredAt = version_;
    std::vector<std::pair<std::vector<uint32_t>, GameObject*>> found;
    std::vector<uint32_t> place;
    for (GameObject* g : entry.members) {
      if (!g->destroying_ && Reached(*g, &place)) found.emplace_back(place, g);
    }
    // Comparing places element by element gives depth-first order: {2} sorts before its child {2,
    // 0}, and that before the next root {3}.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    entry.answer.clear();
    for (const auto& f : found)
      entry.answer.push_back(f.second);
  }
  return &entry.answer;
}

const std::vector<Renderer*>* SceneIndex::Renderers() {
  if (UnbuiltInReach()) return nullptr;
  if (renderersAnsweredAt_ != version_) {
    renderersAnsweredAt_ = version_;
    rendererAnswer_.clear();
    for (Component* r : renderers_) {
      // The static_cast holds because Added lists only components that cast to Renderer.
      if (Reached(*r->owner_, nullptr)) rendererAnswer_.push_back(static_cast<Renderer*>(r));
    }
  }
  return &rendererAnswer_;
}

}  // namespace kl
