#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/transform.h"

namespace kl {

class Component;
class Prefab;

class GameObject final : public Object {
 public:
  // Creates an empty, active object at the origin, a root of the active scene. Main thread.
  static GameObject* Create(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Layer number 0..31 (see layers.h for names).
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and every parent active.
  bool ActiveInHierarchy() const;
  // Activating wakes components that never woke (Awake) and enables them (OnEnable);
  // deactivating disables them (OnDisable) and stops their routines.
  void SetActive(bool active);

  // Destruction is deferred to the end of the frame; until then the object is still there.
  bool IsBeingDestroyed() const { return destroying_; }

  // Components, in the order they were added (built first, for an object whose contents are
  // built on first use).
  const std::vector<std::unique_ptr<Component>>& Components() const {
    transform_.Built();
    return components_;
  }
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object and its descendants, depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object and its ancestors.
  template <class T>
  T* GetComponentInParent() const;

  // Adds a component; on an active object it wakes and is enabled at once.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeOf<T>()));
  }
  Component* AddComponent(const TypeInfo& type);
  Component* GetComponent(const TypeInfo& type) const;

  // Delivers the named operation to every component of this object that has it. With
  // `requireReceiver`, a message no component takes writes an error log line.
  void SendMessage(std::string_view op, Arg arg = {}, bool requireReceiver = true);

  // Finding objects in the loaded scenes (main thread).
  // An active object by name, or by a path from a scene root ("/Canvas/Panel/Button").
  static GameObject* Find(std::string_view nameOrPath);
  // The first active object with this tag, or nullptr; every one, in hierarchy order (kept
  // roots first). Objects being destroyed are left out. Answered from the engine's index of
  // tags, without a search over the scenes.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Component;
  friend class SceneIndex;
  explicit GameObject(std::string name);

  template <class T>
  static T* As(Component* c) {
    return ComponentCast<T>(c);
  }
  void CollectInChildren(bool includeInactive, const std::function<bool(Component*)>& visit) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool removed_ = false;
  int sceneHandle_ = 0;  // which loaded scene holds this object (engine-defined)
  int tagSlot_ = -1;     // where the engine's index of its tag keeps it (engine-defined)
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

// An object found by its tag (FindWithTag) and kept for the next calls, so that what is looked
// up every frame is not searched for over the whole scene every frame: searched for again only
// once the kept one is destroyed (a scene load destroys it too), inactive in the hierarchy or
// tagged otherwise. With one object carrying the tag, such as the hero, the same as
// FindWithTag; with several, the kept one stays while it qualifies. Main thread.
class KeptWithTag {
 public:
  explicit KeptWithTag(std::string tag) : tag_(std::move(tag)) {}
  // The kept object, or the first active one with the tag now; nullptr when there is none.
  GameObject* Get();

 private:
  std::string tag_;
  Ref<GameObject> kept_;
};

template <class T>
T* GameObject::GetComponent() const {
  transform_.Built();
  for (const auto& c : components_) {
    if (T* t = As<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  transform_.Built();
  for (const auto& c : components_) {
    if (T* t = As<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  CollectInChildren(includeInactive, [&](Component* c) {
    found = As<T>(c);
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(includeInactive, [&](Component* c) {
    if (T* t = As<T>(c)) out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->Parent()) {
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace kl
