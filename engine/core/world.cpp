#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

#include "engine/core/system_registry.h"
#include "engine/scene/build_settings.h"
#include "engine/scene/scene_loader.h"
#include "platform/log.h"

namespace kl {

namespace {
World* g_current = nullptr;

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

World::World() : scheduler_(time_) {
  assert(!g_current && "one world at a time");
  g_current = this;
  buildList_ = engine::BuildSettings::Get().scenes;
  active_.handle = nextSceneHandle_++;
  for (auto& s : engine::CreateSystems())
    systems_.push_back(std::move(s));
}

World::~World() {
  // Tear down without running hooks: the run is over.
  for (auto& c : passes_)
    c.clear();
  pendingStart_.clear();
  for (auto& o : objects_) {
    for (auto& comp : o->components_)
      scheduler_.Forget(*comp);
  }
  objects_.clear();
  systems_.clear();
  g_current = nullptr;
}

World& World::Current() {
  assert(g_current && "no world");
  return *g_current;
}

World* World::CurrentOrNull() {
  return g_current;
}

void World::SafeCall(Component* c, const char* hook, const std::function<void()>& hook_fn) {
  try {
    hook_fn();
  } catch (const std::exception& e) {
    Log::Error(c->Type().name + "." + hook + " on '" + c->gameObject().Name() +
               "' failed: " + e.what());
  }
}

// ---------------------------------------------------------------------------------------------
// Objects and components

GameObject* World::NewObject(std::string name) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  object->sceneHandle_ = 0;
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  return raw;
}

std::vector<GameObject*>* World::RootsOf(int sceneHandle) {
  if (sceneHandle == kPersistentScene) return &persistent_;
  if (sceneHandle == active_.handle) return &active_.roots;
  return nullptr;
}

void World::Attach(GameObject* root, int sceneHandle) {
  int handle = sceneHandle == 0 ? active_.handle : sceneHandle;
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->sceneHandle_ = handle;
    for (Transform* child : o->transform().Children())
      mark(&child->gameObject());
  };
  mark(root);
  if (!root->transform().Parent()) {
    if (auto* roots = RootsOf(handle)) roots->push_back(root);
  }
  Wake(root);
}

void World::Discard(GameObject* root) {
  std::vector<GameObject*> doomed;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    doomed.push_back(o);
    for (Transform* child : o->transform().Children())
      collect(&child->gameObject());
  };
  collect(root);
  for (GameObject* o : doomed) {
    o->transform().children_.clear();
    o->transform().parent_ = nullptr;
    o->removed_ = true;
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return p->removed_; });
}

void World::Wake(GameObject* root) {
  if (!root->ActiveInHierarchy()) return;
  ActivateTree(root);
}

void World::WakeComponent(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    SafeCall(c, "Awake", [c] { c->Awake(); });
  }
  if (c->enabled_ && !c->destroying_ && c->gameObject().ActiveInHierarchy()) Enable(c);
}

void World::ActivateTree(GameObject* object) {
  // Components first, then children; an Awake that deactivates its object stops the descent.
  for (size_t i = 0; i < object->components_.size(); ++i) {
    if (!object->ActiveInHierarchy()) return;
    WakeComponent(object->components_[i].get());
  }
  std::vector<Transform*> children = object->transform().Children();
  for (Transform* child : children) {
    GameObject& g = child->gameObject();
    if (g.activeSelf_ && object->ActiveInHierarchy()) ActivateTree(&g);
  }
}

void World::DeactivateTree(GameObject* object) {
  for (auto& c : object->components_) {
    Disable(c.get());
    scheduler_.StopAll(*c);
  }
  for (Transform* child : object->transform().Children()) {
    if (child->gameObject().activeSelf_) DeactivateTree(&child->gameObject());
  }
}

void World::Enable(Component* c) {
  if (c->live_) return;
  c->live_ = true;
  uint32_t hooks = c->type_->hooks;
  for (int p = 0; p < kPassCount; ++p) {
    if (hooks & PassHook(p)) {
      c->passSlots_[p] = static_cast<int>(passes_[p].size());
      passes_[p].push_back(c);
    }
  }
  if (!c->started_) pendingStart_.push_back(c);
  SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
}

void World::Disable(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  for (int p = 0; p < kPassCount; ++p) {
    int slot = c->passSlots_[p];
    if (slot >= 0) {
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
  c->owner_ = object;
  c->type_ = &type;
  object->components_.emplace_back(c);
  if (wake && object->sceneHandle_ != 0 && object->ActiveInHierarchy()) WakeComponent(c);
  return c;
}

void World::SetActive(GameObject* object, bool active) {
  if (object->activeSelf_ == active) return;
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
  GameObject& object = child.gameObject();
  bool was = object.ActiveInHierarchy();
  Vector3 pos = child.Position();
  Quaternion rot = child.Rotation();
  Vector3 scale = child.LossyScale();

  if (child.parent_) {
    std::erase(child.parent_->children_, &child);
  } else if (auto* roots = RootsOf(object.sceneHandle_)) {
    std::erase(*roots, &object);
  }
  child.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&child);
    int handle = parent->gameObject().sceneHandle_;
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
      o->sceneHandle_ = handle;
      for (Transform* c : o->transform().Children())
        mark(&c->gameObject());
    };
    if (handle != 0) mark(&object);
  } else if (auto* roots =
                 RootsOf(object.sceneHandle_ == 0 ? active_.handle : object.sceneHandle_)) {
    if (object.sceneHandle_ != 0) roots->push_back(&object);
  }
  if (worldPositionStays) {
    child.SetPosition(pos);
    child.SetRotation(rot);
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    child.localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                         ps.z != 0 ? scale.z / ps.z : scale.z};
  }
  if (object.sceneHandle_ == 0) return;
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

void World::DestroyAtEndOfFrame(GameObject* object) {
  if (!object || object->destroying_) return;
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->destroying_ = true;
    for (Transform* c : o->transform().Children())
      mark(&c->gameObject());
  };
  mark(object);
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
  timedDestroys_.push_back({object->Id(), time_.gameTime + delay});
}

void World::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  Transform& root = object->transform().Root();
  GameObject& r = root.gameObject();
  if (r.sceneHandle_ == kPersistentScene) return;
  if (auto* roots = RootsOf(r.sceneHandle_)) std::erase(*roots, &r);
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->sceneHandle_ = kPersistentScene;
    for (Transform* c : o->transform().Children())
      mark(&c->gameObject());
  };
  mark(&r);
  persistent_.push_back(&r);
}

void World::RemoveComponent(Component* c) {
  if (c->live_) Disable(c);
  if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  scheduler_.Forget(*c);
  std::erase(pendingStart_, c);
  auto& list = c->owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void World::RemoveObject(GameObject* object) {
  // Disable and destroy the whole subtree first, then free it, so OnDestroy may still look at
  // its neighbours.
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    subtree.push_back(o);
    for (Transform* c : o->transform().Children())
      collect(&c->gameObject());
  };
  collect(object);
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
  DetachFromScene(object);
  for (GameObject* o : subtree) {
    o->transform().children_.clear();
    o->transform().parent_ = nullptr;
    o->removed_ = true;
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return p->removed_; });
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
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<ObjectId> comps;
    comps.swap(destroyComponents_);
    for (ObjectId id : comps) {
      auto* c = static_cast<Component*>(Object::Find(id));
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

// ---------------------------------------------------------------------------------------------
// Passes

void World::RunStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      if (c->started_) continue;
      if (!c->live_) continue;  // started when it is enabled again
      c->started_ = true;
      SafeCall(c, "Start", [c] { c->Start(); });
    }
  }
}

void World::RunPass(Pass pass, void (Component::*hook)()) {
  static const char* kNames[] = {"Update", "FixedUpdate", "LateUpdate", "OnAnimatorMove", "OnGUI"};
  ++iterating_[pass];
  auto& list = passes_[pass];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_) continue;
    try {
      (c->*hook)();
    } catch (const std::exception& e) {
      Log::Error(c->Type().name + "." + kNames[pass] + " on '" + c->gameObject().Name() +
                 "' failed: " + e.what());
    }
  }
  --iterating_[pass];
  CompactPass(pass);
}

void World::CompactPass(Pass pass) {
  if (!passDirty_[pass] || iterating_[pass] > 0) return;
  auto& list = passes_[pass];
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    if (Component* c = list[r]) {
      c->passSlots_[pass] = static_cast<int>(w);
      list[w++] = c;
    }
  }
  list.resize(w);
  passDirty_[pass] = false;
}

void World::RunFixedSteps() {
  int steps = 0;
  const double step = kFixedStep;
  while (time_.gameTime - time_.fixedTime >= step - 1e-9) {
    if (steps == kMaxFixedStepsPerFrame) {
      // A long frame: drop the rest instead of spiralling.
      time_.fixedTime = time_.gameTime - std::fmod(time_.gameTime - time_.fixedTime, step);
      break;
    }
    ++steps;
    time_.fixedTime += step;
    ++time_.fixedStep;
    time_.inFixedStep = true;
    float savedDelta = time_.deltaTime;
    time_.deltaTime = kFixedStep;
    RunStarts();
    RunPass(kFixedUpdate, &Component::FixedUpdate);
    for (auto& s : systems_)
      s->FixedStep(kFixedStep);
    for (auto& s : systems_)
      s->AfterFixedStep();
    scheduler_.ResumeFixedStep();
    time_.deltaTime = savedDelta;
    time_.inFixedStep = false;
  }
}

void World::Frame(double unscaledDt) {
  // 1. Clock.
  ++time_.frame;
  time_.unscaledDeltaTime = static_cast<float>(unscaledDt);
  time_.deltaTime = static_cast<float>(unscaledDt * time_.timeScale);
  time_.gameTime += unscaledDt * time_.timeScale;
  time_.realTime += unscaledDt;
  if (!pendingWake_.empty()) {
    std::vector<GameObject*> wake;
    wake.swap(pendingWake_);
    for (GameObject* o : wake)
      Wake(o);
  }
  RunStarts();
  // 2. Fixed steps.
  RunFixedSteps();
  // 3. Input.
  for (auto& s : systems_)
    s->ReadInput();
  // 4. Update.
  RunStarts();
  RunPass(kUpdate, &Component::Update);
  // 5. Routines, delayed operations, timed destruction.
  scheduler_.ResumeFrame();
  if (!timedDestroys_.empty()) {
    std::vector<TimedDestroy> due;
    std::erase_if(timedDestroys_, [&](const TimedDestroy& d) {
      if (time_.gameTime + 1e-6 < d.due) return false;
      due.push_back(d);
      return true;
    });
    for (const TimedDestroy& d : due) {
      if (auto* o = dynamic_cast<GameObject*>(Object::Find(d.object))) DestroyAtEndOfFrame(o);
    }
  }
  // 6. Animation and the after-animation pass.
  for (auto& s : systems_)
    s->Animate(time_.deltaTime);
  RunPass(kAnimatorMove, &Component::OnAnimatorMove);
  RunPass(kLateUpdate, &Component::LateUpdate);
  // 7. Immediate-mode labels, drawing, then routines waiting for the end of the frame.
  RunPass(kGUI, &Component::OnGUI);
  for (auto& s : systems_)
    s->Draw();
  scheduler_.ResumeEndOfFrame();
  // 8. End of frame.
  ProcessDestroys();
  for (auto& s : systems_)
    s->EndOfFrame();
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    pendingLoad_ = -1;
    LoadNow(index);
  }
}

void World::BroadcastFocus(bool focused) {
  std::vector<Component*> targets;
  ForEachActiveObject([&](GameObject* o) {
    for (auto& c : o->components_) {
      if (c->live_ && (c->type_->hooks & kHookOnApplicationFocus)) targets.push_back(c.get());
    }
    return true;
  });
  for (Component* c : targets)
    SafeCall(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

// ---------------------------------------------------------------------------------------------
// Finding

namespace {

// Depth first from `o`; with `activeOnly`, an inactive object is skipped with all below it.
bool Walk(GameObject* o, bool activeOnly, const std::function<bool(GameObject*)>& visit) {
  if (activeOnly && !o->ActiveSelf()) return true;
  if (!visit(o)) return false;
  for (Transform* c : o->transform().Children()) {
    if (!Walk(&c->gameObject(), activeOnly, visit)) return false;
  }
  return true;
}

}  // namespace

void World::VisitObjects(bool activeOnly, const std::function<bool(GameObject*)>& visit) const {
  for (GameObject* r : persistent_) {
    if (!Walk(r, activeOnly, visit)) return;
  }
  for (GameObject* r : active_.roots) {
    if (!Walk(r, activeOnly, visit)) return;
  }
}

void World::ForEachObject(const std::function<bool(GameObject*)>& visit) const {
  VisitObjects(false, visit);
}

void World::ForEachActiveObject(const std::function<bool(GameObject*)>& visit) const {
  VisitObjects(true, visit);
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out = persistent_;
  out.insert(out.end(), active_.roots.begin(), active_.roots.end());
  return out;
}

GameObject* World::FindByPath(std::string_view path) const {
  if (path.starts_with('/')) path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : Roots()) {
    if (r->Name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Scenes

std::string World::ScenePath(const std::string& name) const {
  return engine::BuildSettings::Get().assetsDir + "/scenes/" + name + ".json";
}

bool World::RequestLoad(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  pendingLoad_ = buildIndex;
  return true;
}

bool World::RequestLoad(std::string_view name) {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  if (it == buildList_.end()) {
    Log::Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  pendingLoad_ = static_cast<int>(it - buildList_.begin());
  return true;
}

bool World::LoadNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    return RequestLoad(buildIndex);
  }
  const std::string& name = buildList_[static_cast<size_t>(buildIndex)];
  auto built = engine::BuildSceneFile(ScenePath(name));
  if (!built.error.empty()) {
    Log::Error(built.error);
    return false;
  }
  Scene next;
  next.name = name;
  next.buildIndex = buildIndex;
  return Replace(std::move(next), std::move(built.roots));
}

bool World::LoadFile(const std::string& path, std::string name) {
  auto built = engine::BuildSceneFile(path);
  if (!built.error.empty()) {
    Log::Error(built.error);
    return false;
  }
  Scene next;
  next.name = std::move(name);
  return Replace(std::move(next), std::move(built.roots));
}

bool World::Replace(Scene next, std::vector<GameObject*> roots) {
  // The old scene goes first (its objects get OnDisable and OnDestroy), then the new one is
  // attached; its objects wake at the start of the next frame.
  std::vector<GameObject*> old = active_.roots;
  for (GameObject* o : old)
    DestroyAtEndOfFrame(o);
  ProcessDestroys();
  pendingWake_.clear();
  active_ = std::move(next);
  active_.handle = nextSceneHandle_++;
  for (GameObject* r : roots) {
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
      o->sceneHandle_ = active_.handle;
      for (Transform* c : o->transform().Children())
        mark(&c->gameObject());
    };
    mark(r);
    active_.roots.push_back(r);
    pendingWake_.push_back(r);
  }
  return true;
}

}  // namespace kl
