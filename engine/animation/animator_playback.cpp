/*
 * Plays a controller for one Animator: Bind builds the mutable side (values, behaviours, state)
 * from the shared ControllerData, and Advance moves it through time. One advance enters the first
 * state if needed, moves time and root, updates the pose, fires events and then takes at most one
 * transition. Behaviours and event receivers are outside code that may disable the Animator or
 * swap its controller, so Current is checked after each such call and the rest of the step is
 * dropped when it fails.
 */
#include "engine/animation/animator_playback.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"

namespace kl {

using engine::Condition;
using engine::ParamKind;
using engine::Transition;

namespace {
const char* KindName(ParamKind kind) {
  switch (kind) {
    case ParamKind::Bool:
      return "bool";
    case ParamKind::Float:
      return "float";
    case ParamKind::Trigger:
      return "trigger";
  }
  return "?";
}
}  // namespace

// The set of names is not cleared by Bind, so a name is logged once in the playback's life, even
// across controllers.
void Animator::Playback::Report(const Animator& self, const std::string& name,
                                const std::string& why) {
  if (!reported.insert(name).second) return;
  Log::Error("Animator on '" + self.gameObject().Name() + "': " + why);
}

Animator::Playback::Value* Animator::Playback::Param(const Animator& self, std::string_view name,
                                                     std::initializer_list<ParamKind> kinds) {
  // Named on every call, mostly every frame: the name becomes a string only for a report.
  if (!Bind(self)) {
    const std::string key(name);
    Report(self, key, "no controller, so no parameter '" + key + "'");
    return nullptr;
  }
  int index = data->FindParam(name);
  if (index < 0) {
    const std::string key(name);
    Report(self, key, "no parameter '" + key + "' in the controller '" + data->Name() + "'");
    return nullptr;
  }
  ParamKind kind = data->params[index].kind;
  if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
    const std::string key(name);
    // Only the first accepted kind is named: GetBool on a float parameter says "is a float, not a
    // bool".
    Report(self, key,
           "the parameter '" + key + "' of the controller '" + data->Name() + "' is a " +
               KindName(kind) + ", not a " + KindName(*kinds.begin()));
    return nullptr;
  }
  // Points into `values`, so it holds only until Bind starts another controller.
  return &values[index];
}

bool Animator::Playback::Bind(const Animator& self) {
  // During an advance the old data stays in use, since the running code still indexes its states
  // and behaviours.
  if (advancing || boundTo == self.controller.get()) return data != nullptr;
  boundTo = self.controller.get();
  data = std::dynamic_pointer_cast<const engine::ControllerData>(self.controller);
  values.clear();
  behaviours.clear();
  state = -1;
  time = 0;
  entered = false;
  fadeDuration = fadeElapsed = 0;
  pose = {};
  if (!data) return false;
  for (const engine::ParamDef& p : data->params)
    values.push_back({p.defaultFloat, p.kind == ParamKind::Bool && p.defaultBool});
  for (const engine::StateDef& s : data->states) {
    // One list per state, even an empty one, keeps `behaviours` indexed like `states`. The
    // instances belong to this Animator, as the data is shared.
    auto& made = behaviours.emplace_back();
    for (const engine::BehaviourEntry& entry : s.behaviours) {
      std::string error;
      if (auto b = engine::MakeBehaviour(entry, error)) {
        made.push_back(std::move(b));
      } else {
        Log::Error(data->file + ": " + error);
      }
    }
  }
  // The state must be set before UpdatePose, which looks up its clip. OnStateEnter waits for the
  // first advance, because a mere getter can bind.
  state = data->defaultState;
  UpdatePose();
  return true;
}

engine::ClipPlay Animator::Playback::Play() const {
  const engine::StateDef& s = data->states[state];
  return {s.clip.get(), s.loop};
}

bool Animator::Playback::Current(const Animator& self) const {
  return self.IsActiveAndEnabled() && self.controller.get() == boundTo;
}

void Animator::Playback::Advance(Animator& self, float dt) {
  if (!Bind(self)) return;
  // While advancing, the playback keeps its controller (a new one binds at the next advance).
  advancing = true;
  // Clears the flag on every way out, including the early returns below.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{advancing};

  if (!entered) {
    entered = true;
    RunEnter(self);
    if (!Current(self)) return;
  }
  float rate = std::max(self.speed, 0.0f);
  double from = time;
  // With dt 0.02, Animator speed 2 and state speed 0.5, the clip moves 0.02 s. The cross-fade
  // below ignores the state's speed and moves 0.04 s.
  time += static_cast<double>(dt) * rate * data->states[state].speed;
  engine::ClipPlay play = Play();
  if (self.applyRootMotion && time > from) {
    // Adding the difference, rather than setting the offset, keeps movement from other sources.
    Vector3 delta = play.RootOffset(time) - play.RootOffset(from);
    self.transform().SetLocalPosition(self.transform().LocalPosition() + delta);
  }
  if (fadeDuration > 0) {
    fadeElapsed += dt * rate;
    if (fadeElapsed >= fadeDuration) fadeDuration = fadeElapsed = 0;
  }
  UpdatePose();  // receivers of this frame's events see this frame's pose
  bool current = true;
  play.ForEachEvent(from, time, [&](const engine::ClipEvent& e) {
    self.gameObject().SendMessage(e.op, e.arg, true);
    current = Current(self);
    return current;
  });
  if (!current) return;
  if (const Transition* t = ChooseTransition()) Take(self, *t);
}

bool Animator::Playback::Holds(const Transition& t) const {
  // Time is not wrapped, so an exit time of 1.5 on a 0.4 s clip is met once time passes 0.6 s, and
  // stays met in later loops.
  if (t.hasExitTime && !(time > static_cast<double>(t.exitTime) * Play().clip->length)) {
    return false;
  }
  for (const Condition& c : t.conditions) {
    const Value& v = values[c.param];
    switch (c.test) {
      case Condition::Test::Trigger:
        if (!v.flag) return false;
        break;
      case Condition::Test::Equals:
        if (v.flag != c.value) return false;
        break;
      case Condition::Test::Greater:
        if (!(v.number > c.threshold)) return false;
        break;
      case Condition::Test::Less:
        if (!(v.number < c.threshold)) return false;
        break;
    }
  }
  return true;
}

const Transition* Animator::Playback::ChooseTransition() const {
  // Any State transitions come before the state's own; within each list the first in file order
  // that holds wins.
  for (int i : data->anyStateTransitions) {
    const Transition& t = data->transitions[i];
    if (t.to == state && !t.canTransitionToSelf) continue;
    if (Holds(t)) return &t;
  }
  for (int i : data->states[state].transitions) {
    if (Holds(data->transitions[i])) return &data->transitions[i];
  }
  return nullptr;
}

void Animator::Playback::Take(Animator& self, const Transition& t) {
  // Triggers are used up before any behaviour runs, so one set again in OnStateExit or
  // OnStateEnter is kept for a later transition.
  for (const Condition& c : t.conditions) {
    if (c.test == Condition::Test::Trigger) values[c.param].flag = false;
  }
  // The shown pose may itself be mid-fade; starting from it avoids a jump when a transition
  // interrupts another.
  fadeFrom = pose;
  RunExit(self);
  state = t.to;
  time = 0;
  fadeDuration = t.duration;
  fadeElapsed = 0;
  UpdatePose();
  if (Current(self)) RunEnter(self);
}

void Animator::Playback::RunEnter(Animator& self) {
  for (const auto& b : behaviours[state]) {
    b->OnStateEnter(self);
    if (!Current(self)) return;
  }
}

void Animator::Playback::RunExit(Animator& self) {
  for (const auto& b : behaviours[state]) {
    b->OnStateExit(self);
    if (!Current(self)) return;
  }
}

void Animator::Playback::UpdatePose() {
  ArticulatedPose live = Play().clip->PoseAt(Play().ClipTime(time));
  // With a fade of 0.2 s and 0.05 s elapsed, the live pose weighs 0.25. The test also avoids
  // dividing by a zero duration.
  pose =
      fadeDuration > 0 ? ArticulatedPose::Lerp(fadeFrom, live, fadeElapsed / fadeDuration) : live;
}

}  // namespace kl
