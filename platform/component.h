#pragma once
// Components: the behaviours attached to scene objects.
//
// Hooks, in the order one frame calls them (see engine/world.h for the full frame):
//   Awake, OnEnable  during the call that creates or activates the object (a scene's objects
//                    while it loads); Awake also runs for a disabled component on an active object
//   Start            once, before the component's first FixedUpdate or Update
//   FixedUpdate      each fixed step (0.02 s of game time), before the physics step
//   OnTriggerEnter   after the physics step, for each collider that entered a trigger
//   Update           each frame, after input is read
//   (routines and delayed operations resume here)
//   OnAnimatorMove   after the animation pass, where root motion is offered
//   LateUpdate       after the animation pass
//   OnGUI            while drawing (immediate-mode labels)
//   OnDisable, OnDestroy  at the end of the frame the object was destroyed in
// A deactivated object's components get no hooks and their routines stop; a disabled
// component gets no hooks, but its routines and delayed operations go on.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/asset.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/routine.h"

namespace kl {

class Collider;
class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const TypeInfo& Type() const { return *type_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Lifecycle hooks; see the order above.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnAnimatorMove() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }

  // Delayed operations: run this component's named operation `op` after `delay` seconds of
  // game time (and then every `rate` seconds). Unknown names are logged and ignored.
  void Invoke(std::string_view op, float delay);
  void InvokeRepeating(std::string_view op, float delay, float rate);
  // Cancels every delayed operation of this component, or those of one name.
  void CancelInvoke();
  void CancelInvoke(std::string_view op);
  bool IsInvoking(std::string_view op) const;

  // Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineId StartRoutine(Routine routine);
  // Starts a routine under a name, so it can be stopped by that name (also by other components).
  RoutineId StartRoutine(std::string_view name, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  // Sends the message `op` to every component of this object that has an operation of that name.
  void SendMessage(std::string_view op, Arg arg = {}, bool requireReceiver = true);

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 private:
  friend class GameObject;
  friend class World;
  friend class SceneIndex;
  friend struct ComponentAccess;

  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool destroying_ = false;
  int passSlots_[7] = {-1, -1, -1, -1, -1, -1, -1};  // position in each per-frame pass
  int indexSlot_ = -1;  // where the engine's index of its kind keeps it (engine-defined)
};

// Builds the reflected description of T: its name, kind, base, fields, operations and hooks.
template <class T>
TypeInfo BuildType() {
  TypeInfo info;
  info.name = T::kTypeName;
  if constexpr (std::is_base_of_v<Component, T>) {
    info.kind = TypeKind::Component;
    if constexpr (!std::is_abstract_v<T>) {
      info.createComponent = [] { return static_cast<Component*>(new T()); };
    }
    info.hooks = detail::HookFlags(
        !std::is_same_v<decltype(&T::Update), void (Component::*)()>,
        !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>,
        !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>,
        !std::is_same_v<decltype(&T::OnAnimatorMove), void (Component::*)()>,
        !std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>,
        !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>,
        !std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>);
  } else if constexpr (std::is_base_of_v<Asset, T>) {
    info.kind = TypeKind::Asset;
    if constexpr (!std::is_abstract_v<T>) {
      info.createAsset = [] { return static_cast<Asset*>(new T()); };
    }
  } else {
    info.kind = TypeKind::Record;
    // A record that is an engine object (a state behaviour) can be made by name; its fields are
    // addressed through its Object base.
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T>) {
      info.createObject = [] { return static_cast<Object*>(new T()); };
    }
  }
  if constexpr (!std::is_void_v<typename T::DescribedBase>) {
    info.base = &TypeOf<typename T::DescribedBase>();
  }
  if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
    TypeBuilder<T> builder(info);
    T::Describe(builder);
  }
  return info;
}

// `c` as a T, or nullptr: dynamic_cast's answer, asked once per component type (a component's
// type names its exact class) and remembered in a table indexed by the type's number, since the
// searches of a frame ask it often. Main thread.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>) {
    if (!c) return nullptr;
    enum class Answer : signed char { NotAsked, Yes, No };
    static std::vector<Answer> known;
    const size_t index = c->Type().index;
    if (index >= known.size()) known.resize(index + 1, Answer::NotAsked);
    Answer& answer = known[index];
    if (answer == Answer::NotAsked || index == 0) {
      answer = dynamic_cast<T*>(c) ? Answer::Yes : Answer::No;
    }
    return answer == Answer::Yes ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace kl

#include "platform/game_object.h"

namespace kl {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace kl
