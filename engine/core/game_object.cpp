/*
 * Implements game objects on top of the current world, which creates them, changes their active
 * state and keeps an index used for tag lookups. Messages and child walks go through an object's
 * components, and searches ask the world for its active objects. A tag search tries the index
 * first and scans when the index gives no list, so each tag change must reach the index.
 */
#include "platform/game_object.h"

#include "engine/core/world.h"
#include "platform/component.h"
#include "platform/log.h"

namespace kl {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  if (World* w = World::CurrentOrNull()) w->index().Forget(*this);
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  // The index is told both tags, so the old one is kept aside before it is overwritten.
  std::string from = std::move(tag_);
  tag_ = std::move(tag);
  if (World* w = World::CurrentOrNull()) w->index().Retagged(*this, from, tag_);
}

GameObject* GameObject::Create(std::string name) {
  World& w = World::Current();
  GameObject* g = w.NewObject(std::move(name));
  w.Attach(g);
  return g;
}

bool GameObject::ActiveInHierarchy() const {
  // One inactive ancestor is enough to make the object inactive, whatever its own flag says.
  for (const Transform* t = &transform_; t; t = t->Parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (auto* w = World::CurrentOrNull()) {
    w->SetActive(this, active);
  } else {
    activeSelf_ = active;
  }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  return World::Current().AddComponent(this, type);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  transform_.Built();
  for (const auto& c : components_) {
    if (c->Type().IsA(type)) return c.get();
  }
  return nullptr;
}

void GameObject::SendMessage(std::string_view op, Arg arg, bool requireReceiver) {
  bool received = false;
  // Copy the list: a receiver may add components.
  std::vector<Component*> targets;
  for (const auto& c : Components())
    targets.push_back(c.get());
  for (Component* c : targets) {
    const OpInfo* info = c->Type().FindOp(op);
    if (!info) continue;
    // Having the op counts as receiving, whatever happens while it runs.
    received = true;
    World::SafeCall(c, info->name.c_str(), [&] { info->invoke(c, arg); });
  }
  if (!received && requireReceiver) {
    Log::Error("SendMessage " + std::string(op) + " has no receiver!");
  }
}

void GameObject::CollectInChildren(bool includeInactive,
                                   const std::function<bool(Component*)>& visit) const {
  // This tests the whole chain of parents once, so the walk below can look at each child's own
  // flag alone.
  if (!includeInactive && !ActiveInHierarchy()) return;
  for (const auto& c : Components()) {
    if (!visit(c.get())) return;
  }
  std::function<bool(const Transform&)> walk = [&](const Transform& t) {
    for (Transform* child : t.Children()) {
      const GameObject& g = child->gameObject();
      // Skipping an inactive child skips its whole subtree.
      if (!includeInactive && !g.activeSelf_) continue;
      for (const auto& c : g.Components()) {
        if (!visit(c.get())) return false;
      }
      // A visitor's false travels up through each level, so the entire walk ends, not just this
      // branch.
      if (!walk(*child)) return false;
    }
    return true;
  };
  walk(transform_);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World& w = World::Current();
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* g = w.FindByPath(nameOrPath);
    // The path lookup may give an inactive object, which is filtered out to match the search by
    // name.
    return g && g->ActiveInHierarchy() ? g : nullptr;
  }
  GameObject* found = nullptr;
  w.ForEachActiveObject([&](GameObject* g) {
    if (g->Name() == nameOrPath) found = g;
    // Returning false ends the scan, so the first match wins.
    return found == nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  World& w = World::Current();
  // Null means the index has no answer and a scan is needed; an empty list is an answer, that
  // nothing has the tag.
  if (const std::vector<GameObject*>* indexed = w.index().WithTag(tag)) {
    return indexed->empty() ? nullptr : indexed->front();
  }
  GameObject* found = nullptr;
  w.ForEachActiveObject([&](GameObject* g) {
    if (g->tag_ == tag && !g->destroying_) found = g;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  World& w = World::Current();
  // Returns a copy, so the caller's list does not change when objects are retagged.
  if (const std::vector<GameObject*>* indexed = w.index().WithTag(tag)) return *indexed;
  std::vector<GameObject*> out;
  w.ForEachActiveObject([&](GameObject* g) {
    if (g->tag_ == tag && !g->destroying_) out.push_back(g);
    return true;
  });
  return out;
}

GameObject* KeptWithTag::Get() {
  GameObject* g = kept_.Get();
  // The kept object is reused while it is alive, tagged and active, even if a fresh search would
  // find another first. When a search finds nothing, null is kept and the next call searches
  // again.
  if (g && !g->IsBeingDestroyed() && g->CompareTag(tag_) && g->ActiveInHierarchy()) return g;
  g = GameObject::FindWithTag(tag_);
  kept_ = g;
  return g;
}

}  // namespace kl
