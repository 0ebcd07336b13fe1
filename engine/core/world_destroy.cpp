// Destroying objects and components: marking them at once, removing them at the end of the
// frame (OnDisable, OnDestroy) and freeing them.
#include "engine/core/world.h"

#include <algorithm>

namespace kl {

void World::FreeSubtree(const std::vector<GameObject*>& subtree) {
  SceneIndex::Change change(index_);
  for (GameObject* o : subtree) {
    if (o->transform().unbuilt_) {
      // The map is keyed by the object's address, so the entry has to go before the object is
      // freed.
      deferredBuilds_.erase(o);
      index_.Built(*o);
    }
    o->transform().children_.clear();
    o->transform().parent_ = nullptr;
    o->removed_ = true;
  }
  // Marking first lets one sweep free the whole subtree. Every pointer to these objects dangles
  // from here on.
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return p->removed_; });
}

void World::DestroyAtEndOfFrame(GameObject* object) {
  if (!object || object->destroying_) return;
  SceneIndex::Change change(index_);
  // Marks the descendants too, so a later request for one of them returns early; only the top
  // object is queued.
  for (GameObject* o : Subtree(object))
    o->destroying_ = true;
  // Queued by id, not pointer, because the object may be freed with an ancestor before its turn
  // comes.
  destroyObjects_.push_back(object->Id());
}

void World::DestroyAtEndOfFrame(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
  destroyComponents_.push_back(component->Id());
}

void World::DestroyAfter(GameObject* object, float delay) {
  if (!object) return;
  if (delay <= 0) {
    DestroyAtEndOfFrame(object);
    return;
  }
  // Due in scaled game time: a delay of 3 at time scale 2 takes 1.5 real seconds, and at scale 0
  // it does not run down.
  timedDestroys_.push_back({object->Id(), time_.gameTime + delay});
}

void World::RemoveComponent(Component* c) {
  if (c->live_) Disable(c);
  // OnDestroy goes only to components that had their Awake, and comes after OnDisable.
  if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  scheduler_.Forget(*c);
  // This list holds bare pointers, so the component must leave it before the erase below frees it.
  std::erase(pendingStart_, c);
  auto& list = c->owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void World::RemoveObject(GameObject* object) {
  SceneIndex::Change change(index_);
  // Disable and destroy the whole subtree first, then free it, so OnDestroy may still look at
  // its neighbours.
  std::vector<GameObject*> subtree = Subtree(object);
  // Each live component of the subtree gets OnDisable before the first OnDestroy runs.
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->live_) Disable(c.get());
    }
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      Component* comp = c.get();
      if (comp->awoken_) SafeCall(comp, "OnDestroy", [comp] { comp->OnDestroy(); });
      scheduler_.Forget(*comp);
      std::erase(pendingStart_, comp);
    }
  }
  // Only the top object has a link to the outside; the links within the subtree are cut by
  // FreeSubtree.
  DetachFromScene(object);
  FreeSubtree(subtree);
}

void World::DetachFromScene(GameObject* root) {
  Transform& t = root->transform();
  if (t.parent_) {
    std::erase(t.parent_->children_, &t);
    t.parent_ = nullptr;
  } else if (auto* roots = RootsOf(root->sceneHandle_)) {
    std::erase(*roots, root);
  }
  std::erase(pendingWake_, root);
}

void World::ProcessDestroys() {
  // OnDisable and OnDestroy may request more destruction, so this repeats until both queues are
  // empty. Swapping each queue out first keeps such requests from changing the list being walked.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<ObjectId> comps;
    comps.swap(destroyComponents_);
    for (ObjectId id : comps) {
      auto* c = static_cast<Component*>(Object::Find(id));
      // Components of an object that is itself going are left to RemoveObject, which keeps the
      // order of hooks across the subtree.
      if (c && !c->owner_->destroying_) RemoveComponent(c);
    }
    std::vector<ObjectId> objs;
    objs.swap(destroyObjects_);
    for (ObjectId id : objs) {
      // Objects already removed with a destroyed ancestor no longer resolve.
      if (auto* o = static_cast<GameObject*>(Object::Find(id))) RemoveObject(o);
    }
  }
}

}  // namespace kl
