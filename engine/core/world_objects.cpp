// The lifetime of objects and components: creation, attaching to a scene, waking, enabling and
// disabling, activation, parenting and destruction.
#include "engine/core/world.h"

#include <algorithm>

#include "platform/log.h"

namespace kl {

namespace {

// The case numbers follow the order of World::Pass, with kGUI as the default; a change to that
// enum has to be matched here and in the names used by RunPass.
uint32_t PassHook(int pass) {
  switch (pass) {
    case 0:
      return kHookUpdate;
    case 1:
      return kHookFixedUpdate;
    case 2:
      return kHookLateUpdate;
    case 3:
      return kHookOnAnimatorMove;
    default:
      return kHookOnGUI;
  }
}

}  // namespace

// What is there now: contents that wait to be built are not built for this.
void World::CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
  // Adding the object before its children gives the parents-first order that waking and destroying
  // rely on.
  out.push_back(o);
  for (Transform* child : o->transform().children_)
    CollectSubtree(&child->gameObject(), out);
}

std::vector<GameObject*> World::Subtree(GameObject* root) {
  std::vector<GameObject*> out;
  CollectSubtree(root, out);
  return out;
}

void World::MoveToScene(GameObject* root, int sceneHandle) {
  // The handle is stored on each object, so moving a root means rewriting it for the whole
  // subtree.
  for (GameObject* o : Subtree(root))
    o->sceneHandle_ = sceneHandle;
}

GameObject* World::NewObject(std::string name) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  // Handle 0 means no scene, as real handles count up from 1. While it is 0, adding, enabling or
  // activating runs no hooks.
  object->sceneHandle_ = 0;
  GameObject* raw = object.get();
  // The world owns the object; callers get a borrowed pointer that is good until the object's
  // subtree is freed.
  objects_.push_back(std::move(object));
  return raw;
}

std::vector<GameObject*>* World::RootsOf(int sceneHandle) {
  if (sceneHandle == kPersistentScene) return &persistent_;
  if (sceneHandle == active_.handle) return &active_.roots;
  // Handle 0 or that of a scene no longer active has no list, so callers must check for null.
  return nullptr;
}

void World::Attach(GameObject* root, int sceneHandle) {
  SceneIndex::Change change(index_);
  int handle = sceneHandle == 0 ? active_.handle : sceneHandle;
  MoveToScene(root, handle);
  // Listed as a root before waking, so that Awake and OnEnable can already find the object in its
  // scene.
  if (!root->transform().Parent()) {
    if (auto* roots = RootsOf(handle)) roots->push_back(root);
  }
  Wake(root);
}

void World::Discard(GameObject* root) {
  // Does not take the root out of a parent's children or a root list, so it must be in neither.
  FreeSubtree(Subtree(root));
}

void World::Wake(GameObject* root) {
  if (!root->ActiveInHierarchy()) return;
  ActivateTree(root);
}

void World::WakeComponent(Component* c) {
  if (!c->awoken_) {
    // Set before the call, so an Awake that enables its own component does not run Awake a second
    // time.
    c->awoken_ = true;
    SafeCall(c, "Awake", [c] { c->Awake(); });
  }
  // Checked after Awake, which may have disabled the component, marked it for destruction or
  // deactivated its object. A disabled component thus gets Awake but not OnEnable.
  if (c->enabled_ && !c->destroying_ && c->gameObject().ActiveInHierarchy()) Enable(c);
}

void World::DeferBuild(GameObject* object, std::function<bool(GameObject&)> build) {
  object->transform().unbuilt_ = true;
  // The flag is true only for a new entry, so deferring the same object again replaces its build
  // function without telling the index twice.
  if (deferredBuilds_.insert_or_assign(object, std::move(build)).second) index_.Waits(*object);
}

void World::BuildDeferred(GameObject* object) {
  auto it = deferredBuilds_.find(object);
  if (it == deferredBuilds_.end()) return;
  SceneIndex::Change change(index_);
  // Taken out of the map before it runs: a nested request for the same object then finds nothing
  // and returns, and new deferrals made by the build cannot disturb the iterator.
  std::function<bool(GameObject&)> build = std::move(it->second);
  deferredBuilds_.erase(it);
  index_.Built(*object);
  object->transform().unbuilt_ = false;
  int handle = object->sceneHandle_;
  // With handle 0, components added by the build are not woken one by one; building_ remembers the
  // real scene meanwhile.
  object->sceneHandle_ = 0;
  building_.push_back({object, handle});
  bool built = build(*object);
  building_.pop_back();
  if (!built) {
    // A failed build leaves nothing half made. FreeSubtree clears the lists of the freed objects
    // but not this one, so the loop can finish before the list is emptied.
    for (Transform* child : object->transform().children_) {
      child->parent_ = nullptr;
      FreeSubtree(Subtree(&child->gameObject()));
    }
    object->transform().children_.clear();
    object->components_.clear();
  }
  // Objects made during the build still have handle 0 and get the scene's handle here.
  MoveToScene(object, handle);
}

void World::ActivateTree(GameObject* object) {
  // Must come first, so that components and children made by the build are woken in the same walk.
  BuildDeferred(object);
  // Components first, then children; an Awake that deactivates its object stops the descent.
  for (size_t i = 0; i < object->components_.size(); ++i) {
    // The loop goes by index and rereads the size because a hook may add components. One that
    // AddComponent already woke is met again here, which does nothing as awoken_ and live_ are
    // set.
    if (!object->ActiveInHierarchy()) return;
    WakeComponent(object->components_[i].get());
  }
  // A copy, because hooks may reparent children during the walk.
  std::vector<Transform*> children = object->transform().Children();
  for (Transform* child : children) {
    GameObject& g = child->gameObject();
    if (g.activeSelf_ && object->ActiveInHierarchy()) ActivateTree(&g);
  }
}

void World::DeactivateTree(GameObject* object) {
  for (auto& c : object->components_) {
    Disable(c.get());
    // Deactivation also stops the routines, even of components that were already disabled;
    // SetEnabled(false) calls Disable alone and leaves them running.
    scheduler_.StopAll(*c);
  }
  for (Transform* child : object->transform().Children()) {
    // Children switched off themselves were not active before, so their subtrees have nothing to
    // disable.
    if (child->gameObject().activeSelf_) DeactivateTree(&child->gameObject());
  }
}

void World::Enable(Component* c) {
  if (c->live_) return;
  c->live_ = true;
  uint32_t hooks = c->type_->hooks;
  for (int p = 0; p < kPassCount; ++p) {
    if (hooks & PassHook(p)) {
      // The slot is the index the component is about to take: in a list of three entries it gets
      // slot 3. Disable uses it to find the entry without a search.
      c->passSlots_[p] = static_cast<int>(passes_[p].size());
      passes_[p].push_back(c);
    }
  }
  // Start runs once in a component's life, so one that is enabled again after its Start is not
  // queued.
  if (!c->started_) pendingStart_.push_back(c);
  SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
}

void World::Disable(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  for (int p = 0; p < kPassCount; ++p) {
    int slot = c->passSlots_[p];
    if (slot >= 0) {
      // Emptied rather than erased, because a pass may be walking the list and the slots of later
      // components would shift. CompactPass closes the gap.
      passes_[p][static_cast<size_t>(slot)] = nullptr;
      passDirty_[p] = true;
      c->passSlots_[p] = -1;
    }
  }
  SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
}

Component* World::AddComponent(GameObject* object, const TypeInfo& type, bool wake) {
  if (!type.createComponent) {
    Log::Error("cannot add component of type " + type.name);
    return nullptr;
  }
  Component* c = type.createComponent();
  // Owner and type must be set before waking: Enable reads the hooks from the type, and the error
  // log uses both.
  c->owner_ = object;
  c->type_ = &type;
  object->components_.emplace_back(c);
  index_.Added(*c);
  // For an object outside a scene, or one whose contents are being built, waking is left to the
  // later walk over the tree.
  if (wake && object->sceneHandle_ != 0 && object->ActiveInHierarchy()) WakeComponent(c);
  return c;
}

void World::SetActive(GameObject* object, bool active) {
  if (object->activeSelf_ == active) return;
  SceneIndex::Change change(index_);
  // Comparing before and after shows whether anything really changed: switching on an object below
  // an inactive parent gives false both times, and no hook runs.
  bool was = object->ActiveInHierarchy();
  object->activeSelf_ = active;
  bool now = object->ActiveInHierarchy();
  if (object->sceneHandle_ == 0) return;  // not part of a scene yet: woken when attached
  if (was && !now) {
    object->activeSelf_ = true;  // so the subtree reads as it was while it is disabled
    DeactivateTree(object);
    object->activeSelf_ = false;
  } else if (!was && now) {
    ActivateTree(object);
  }
}

void World::SetEnabled(Component* c, bool enabled) {
  if (c->enabled_ == enabled) return;
  c->enabled_ = enabled;
  // Outside a scene only the flag is kept; WakeComponent reads it once the object is attached.
  if (c->owner_->sceneHandle_ == 0) return;
  if (enabled) {
    if (c->owner_->ActiveInHierarchy() && !c->destroying_) WakeComponent(c);
  } else {
    Disable(c);
  }
}

void World::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
  if (parent == child.parent_ || parent == &child) return;
  if (parent && parent->IsChildOf(child)) return;  // would make a cycle
  SceneIndex::Change change(index_);
  Transform* from = child.parent_;
  GameObject& object = child.gameObject();
  bool was = object.ActiveInHierarchy();
  // World values are computed through parent_, so they must be read before the links change.
  Vector3 pos = child.Position();
  Quaternion rot = child.Rotation();
  Vector3 scale = child.LossyScale();

  if (child.parent_) {
    std::erase(child.parent_->children_, &child);
  } else if (auto* roots = RootsOf(object.sceneHandle_)) {
    // An object with a parent must not stay among the roots, or walks over the scene would visit
    // it twice.
    std::erase(*roots, &object);
  }
  child.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&child);
    int handle = parent->gameObject().sceneHandle_;
    // The child takes over its parent's scene, so an object put below a persistent one becomes
    // persistent as well.
    if (handle != 0) MoveToScene(&object, handle);
  } else if (auto* roots =
                 RootsOf(object.sceneHandle_ == 0 ? active_.handle : object.sceneHandle_)) {
    // An object outside a scene becomes a root only when it is attached.
    if (object.sceneHandle_ != 0) roots->push_back(&object);
  }
  if (worldPositionStays) {
    child.SetPosition(pos);
    child.SetRotation(rot);
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    // Divides out the new parent's scale: a world scale of 6 below a parent of scale 2 gives a
    // local 3. Where the parent's axis is 0, the world scale is stored as it is.
    child.localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                         ps.z != 0 ? scale.z / ps.z : scale.z};
  }
  if (object.sceneHandle_ == 0) return;
  // Systems hear of the move once links and local values are final, but before activation hooks
  // run.
  for (const auto& s : systems_)
    s->ParentChanged(child, from);
  bool now = object.ActiveInHierarchy();
  if (was && !now) {
    // Deactivated by its new parent.
    bool self = object.activeSelf_;
    object.activeSelf_ = true;
    DeactivateTree(&object);
    object.activeSelf_ = self;
  } else if (!was && now) {
    ActivateTree(&object);
  }
}

void World::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  // Works on the whole tree: a call for a child moves its root and everything below that root.
  Transform& root = object->transform().Root();
  GameObject& r = root.gameObject();
  // Returning here keeps the root from being listed twice in persistent_.
  if (r.sceneHandle_ == kPersistentScene) return;
  SceneIndex::Change change(index_);
  if (auto* roots = RootsOf(r.sceneHandle_)) std::erase(*roots, &r);
  MoveToScene(&r, kPersistentScene);
  persistent_.push_back(&r);
}

}  // namespace kl
