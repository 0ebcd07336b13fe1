#pragma once
// Scenes and the objects in them: loading scenes, instantiating prefabs, destroying objects,
// keeping objects across scene loads and finding components. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace kl {

namespace SceneManager {
// Replaces the active scene with the scene at this build position or of this name, at the end
// of the frame; objects kept with DontDestroyOnLoad survive. A scene that is not in the build
// list writes one error log line and changes nothing.
void LoadScene(int buildIndex);
void LoadScene(std::string_view name);
std::string ActiveSceneName();
int ActiveSceneBuildIndex();
// Number of scenes in the build list.
int SceneCount();
}  // namespace SceneManager

// Creates an instance of a prefab at a position and rotation, optionally under a parent.
// Returns its root object (nullptr for an empty prefab reference, with an error log line).
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Vector3 position,
                        Quaternion rotation = Quaternion::Identity(), GameObject* parent = nullptr);
// Creates an instance under a parent, keeping the prefab's local placement.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, GameObject* parent);

// Destroys an object (with its children) or a component at the end of this frame, or after
// `delay` seconds of game time.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);

// Keeps a root object (and its children) alive when the active scene is replaced.
void DontDestroyOnLoad(GameObject* object);

namespace detail {
void ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& visit);
}

// The first component of type T in the loaded scenes (active objects only unless asked).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  detail::ForEachComponent(includeInactive, [&](Component* c) {
    found = ComponentCast<T>(c);
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  detail::ForEachComponent(includeInactive, [&](Component* c) {
    if (T* t = ComponentCast<T>(c)) out.push_back(t);
    return true;
  });
  return out;
}

// The first component of type T on an active object (FindObjectOfType), kept for the next
// calls, so that what is looked up every frame is not searched for over the whole scene every
// frame: searched for again only once the kept one is destroyed (a scene load destroys it too)
// or its object is inactive in the hierarchy. With one T in the scenes, such as the on-screen
// joystick, the same as FindObjectOfType; with several, the kept one stays while it qualifies.
template <class T>
class KeptOfType {
 public:
  T* Get() {
    T* t = kept_.Get();
    if (!t || !t->gameObject().ActiveInHierarchy()) {
      t = FindObjectOfType<T>();
      kept_ = t;
    }
    return t;
  }

 private:
  Ref<T> kept_;
};

}  // namespace kl
