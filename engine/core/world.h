#pragma once
// The world: every loaded scene with its objects, the per-frame passes over the components that
// have each hook, and one frame of the game loop. One world exists at a time.
//
// One frame, in order (Frame()):
//  1. The clock advances: game time by the scaled frame time, real time by the unscaled one.
//     Objects of a scene loaded at the end of the previous frame wake (Awake, OnEnable).
//     Start runs for every enabled component that has not started yet.
//  2. Fixed steps: game time not yet covered is consumed in steps of 0.02 s (none while the time
//     scale is 0, at most kMaxFixedStepsPerFrame a frame). Each step: Start for newcomers,
//     FixedUpdate, the systems' physics step, trigger entries, then routines waiting for the
//     next fixed step.
//  3. The systems read input (device, script, bot; pointer events reach the interface).
//  4. Start for newcomers, then Update.
//  5. Routines resume (next frame, scaled and real-time waits, predicates), then delayed
//     operations (Invoke) run, then objects whose timed destruction is due are destroyed.
//  6. The systems animate (state machines, animation events); OnAnimatorMove; LateUpdate.
//  7. OnGUI (immediate-mode labels, recorded for the renderer, also headless), then the systems
//     draw (windowed), then routines waiting for the end of the frame resume.
//  8. End of frame: destroyed objects are removed (OnDisable, OnDestroy); a requested scene load
//     replaces the active scene, whose objects wake at the start of the next frame.
// Components added during a pass get that pass from the next frame on.
//
// A held frame (SetHeld: something stands in front of the game, as a full-screen ad does on a
// phone) is no frame of the game's: its frame count, game time and real time stay, no component
// hook, routine or delayed operation runs, and the input queued for it does not reach it. Only
// the wall clock (and the device's UTC clock with it) advances; then each system's HeldFrame
// runs (what stands in front takes that input and advances on the wall clock), then the systems
// draw (the game's last frame under whatever stands in front of it).
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_index.h"
#include "engine/core/scheduler.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace kl {

// An engine facility that takes part in the frame (physics, animation, audio, interface,
// drawing). Each hook is called at its place in the frame above.
class System {
 public:
  virtual ~System() = default;
  // Inside each fixed step, after FixedUpdate: advance the simulation by `dt` seconds.
  virtual void FixedStep(float dt) { (void)dt; }
  // Inside each fixed step, after FixedStep: deliver what the step collected (trigger entries).
  virtual void AfterFixedStep() {}
  // Step 3: take this frame's input.
  virtual void ReadInput() {}
  // Step 6, before OnAnimatorMove: advance animations by the scaled frame time.
  virtual void Animate(float dt) { (void)dt; }
  // Step 7: draw the frame (windowed only) and the immediate-mode labels.
  virtual void Draw() {}
  // Step 8, after destroyed objects were removed and before a scene load.
  virtual void EndOfFrame() {}
  // In place of steps 1-6 and 8 while the game is held: `seconds` of wall time passed.
  virtual void HeldFrame(double seconds) { (void)seconds; }
  // A scene load removed the active scene's objects; the new scene's are not there yet.
  virtual void SceneReplaced() {}
  // `child`, an object of a scene, was moved from below `from` (nullptr: a root) to where it is
  // now.
  virtual void ParentChanged(Transform& child, Transform* from) {
    (void)child;
    (void)from;
  }
};

struct TimeState {
  double gameTime = 0;   // scaled seconds since start
  double fixedTime = 0;  // game time covered by fixed steps
  double realTime = 0;   // unscaled seconds since start
  double wallTime = 0;   // seconds of every frame since start, held frames included
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  int frame = 0;
  unsigned long long fixedStep = 0;  // fixed steps run since start
  bool inFixedStep = false;
  int targetFrameRate = -1;
  // The device's UTC clock: utcBase at the wall time utcBaseWallTime; it runs on while the game
  // is held.
  Time::UtcClock::time_point utcBase = Time::UtcClock::now();
  double utcBaseWallTime = 0;
};

struct Scene {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  std::vector<GameObject*> roots;
};

class World {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 5;
  static constexpr int kPersistentScene = -1;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of this run; asserts that one exists.
  static World& Current();
  static World* CurrentOrNull();

  // Runs one frame that covers `unscaledDt` seconds of real time.
  void Frame(double unscaledDt);

  TimeState& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  // The objects by tag and the renderers, kept for the searches made every frame.
  SceneIndex& index() { return index_; }

  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }
  void AddSystem(std::unique_ptr<System> system) { systems_.push_back(std::move(system)); }

  // ---- objects
  // Creates an object that belongs to no scene yet (Attach makes it part of one).
  GameObject* NewObject(std::string name);
  // Makes `root` a root of a scene (the active one by default) and wakes it when active.
  void Attach(GameObject* root, int sceneHandle = 0);
  // Deletes objects that were built but never attached or woken (a load that failed).
  void Discard(GameObject* root);
  // Awake and OnEnable for every component of the subtree that is active in the hierarchy.
  void Wake(GameObject* root);
  Component* AddComponent(GameObject* object, const TypeInfo& type, bool wake = true);
  void SetActive(GameObject* object, bool active);
  void SetEnabled(Component* component, bool enabled);
  void SetParent(Transform& child, Transform* parent, bool worldPositionStays);
  void DestroyAtEndOfFrame(GameObject* object);
  void DestroyAtEndOfFrame(Component* component);
  void DestroyAfter(GameObject* object, float delay);
  void KeepAcrossLoads(GameObject* object);
  // Contents built on first use: `build` adds the components and children of `object` (an
  // inactive object, say a menu page that may never be opened) when it is first activated or
  // looked into: its components, its children, a search of inactive objects or a path through
  // it. Until then it has none. `build` returns false when it failed (and logged why); the
  // object then stays empty.
  void DeferBuild(GameObject* object, std::function<bool(GameObject&)> build);
  // Builds the contents of `object` now if they wait (once). They are built out of the scene,
  // so that nothing wakes half made, then join the object's scene; the caller wakes them.
  void BuildDeferred(GameObject* object);

  // Visits every object of the loaded scenes (persistent ones first), depth first; stops when
  // `visit` returns false.
  void ForEachObject(const std::function<bool(GameObject*)>& visit) const;
  // The same over the objects active in the hierarchy only, in the same order: an inactive
  // object's subtree is not walked at all, which is what keeps searches cheap in a scene that
  // holds many inactive layouts.
  void ForEachActiveObject(const std::function<bool(GameObject*)>& visit) const;
  std::vector<GameObject*> Roots() const;
  GameObject* FindByPath(std::string_view path) const;

  // ---- scenes
  const Scene& ActiveScene() const { return active_; }
  const std::vector<std::string>& BuildList() const { return buildList_; }
  // Requests a load at the end of the frame; false (with an error log line) for a scene that
  // is not in the build list.
  bool RequestLoad(int buildIndex);
  bool RequestLoad(std::string_view name);
  // Replaces the active scene now (between frames). False with an error log line on failure,
  // leaving the active scene as it was.
  bool LoadNow(int buildIndex);
  // Loads a scene file that is not in the build list (tests, tools); same rules.
  bool LoadFile(const std::string& path, std::string name);
  // The build index of the scene whose load was requested during this frame, or -1.
  int PendingLoad() const { return pendingLoad_; }

  // ---- application focus
  void BroadcastFocus(bool focused);

  // ---- holding the game
  // Holds the game from the next frame on, or lets it go on (frames held while it is set are
  // held frames, above). Main thread; safe during a frame, which then runs to its end.
  void SetHeld(bool held) { held_ = held; }
  bool Held() const { return held_; }

  // Calls `hook` on `c`, logging instead of letting an exception escape.
  static void SafeCall(Component* c, const char* hook, const std::function<void()>& hook_fn);

 private:
  friend class SceneIndex;
  enum Pass { kUpdate, kFixedUpdate, kLateUpdate, kAnimatorMove, kGUI, kPassCount };

  void Enable(Component* c);
  void Disable(Component* c);
  void WakeComponent(Component* c);
  void DeactivateTree(GameObject* object);
  void ActivateTree(GameObject* object);
  void RunStarts();
  void VisitObjects(bool activeOnly, const std::function<bool(GameObject*)>& visit) const;
  void RunPass(Pass pass, void (Component::*hook)());
  void CompactPass(Pass pass);
  void RunFixedSteps();
  void HeldFrame(double seconds);
  void ProcessDestroys();
  void RemoveObject(GameObject* object);
  void RemoveComponent(Component* c);
  void DetachFromScene(GameObject* root);
  // `root` and every object below it, depth first, parents before their children.
  static std::vector<GameObject*> Subtree(GameObject* root);
  static void CollectSubtree(GameObject* o, std::vector<GameObject*>& out);
  // Makes `root` and everything below it part of the scene with `sceneHandle`.
  static void MoveToScene(GameObject* root, int sceneHandle);
  // Unlinks the objects of a subtree from each other and frees them (no hooks run).
  void FreeSubtree(const std::vector<GameObject*>& subtree);
  std::vector<GameObject*>* RootsOf(int sceneHandle);
  bool Replace(Scene next, std::vector<GameObject*> roots);
  std::string ScenePath(const std::string& name) const;

  TimeState time_;
  Scheduler scheduler_;
  std::vector<std::unique_ptr<System>> systems_;

  SceneIndex index_{*this};
  std::vector<std::unique_ptr<GameObject>> objects_;  // every object, owned
  Scene active_;
  std::vector<GameObject*> persistent_;
  std::vector<GameObject*> pendingWake_;
  std::unordered_map<const GameObject*, std::function<bool(GameObject&)>> deferredBuilds_;
  // Objects whose contents are being built, out of their scene, with the scene they are of.
  std::vector<std::pair<const GameObject*, int>> building_;
  int nextSceneHandle_ = 1;
  std::vector<std::string> buildList_;

  std::vector<Component*> passes_[kPassCount];
  bool passDirty_[kPassCount] = {};
  int iterating_[kPassCount] = {};
  std::vector<Component*> pendingStart_;

  std::vector<ObjectId> destroyObjects_;
  std::vector<ObjectId> destroyComponents_;
  struct TimedDestroy {
    ObjectId object;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;

  int pendingLoad_ = -1;
  bool held_ = false;
};

}  // namespace kl
