#pragma once
// What one Animator keeps while it plays a controller: parameter values, the current state and
// its time, the behaviours of each state, the pose and the cross-fade. The AnimationSystem
// advances it once a frame (see platform/animation.h for the order of one advance).
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/controller_data.h"
#include "platform/animation.h"

namespace kl {

struct Animator::Playback {
  // Advances by `dt` seconds of scaled frame time (main thread, animation step).
  void Advance(Animator& self, float dt);

  struct Value {
    float number = 0;
    bool flag = false;  // bool value, or trigger set
  };
  // The parameter `name` when it is of one of `kinds`, or nullptr after logging (once per
  // name) why there is none.
  Value* Param(const Animator& self, std::string_view name,
               std::initializer_list<engine::ParamKind> kinds);

  // Makes sure the playback follows the Animator's `controller` field: a new controller starts
  // over from its defaults and its default state (not while advancing: then from the next
  // advance on). False without a controller.
  bool Bind(const Animator& self);

  const AnimatorController* boundTo = nullptr;
  std::shared_ptr<const engine::ControllerData> data;
  std::vector<Value> values;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
  int state = -1;
  double time = 0;       // clip seconds since the state began
  bool entered = false;  // the first state's OnStateEnter has run
  ArticulatedPose pose;
  ArticulatedPose fadeFrom;
  float fadeDuration = 0;
  float fadeElapsed = 0;
  std::set<std::string, std::less<>> reported;  // names already logged
  bool advancing = false;

 private:
  engine::ClipPlay Play() const;
  // Still playing what it was playing: enabled, on an active object, same controller.
  bool Current(const Animator& self) const;
  bool Holds(const engine::Transition& t) const;
  const engine::Transition* ChooseTransition() const;
  void Take(Animator& self, const engine::Transition& t);
  void RunEnter(Animator& self);
  void RunExit(Animator& self);
  void UpdatePose();
  void Report(const Animator& self, const std::string& name, const std::string& why);
};

}  // namespace kl
