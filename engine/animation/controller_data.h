#pragma once
// The parsed form of an animator controller: parameters, states, transitions and the clips the
// states play. Immutable once loaded; shared by every Animator that plays it.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "platform/animation.h"

namespace kl::engine {

enum class ParamKind { Bool, Float, Trigger };

struct ParamDef {
  std::string name;
  ParamKind kind = ParamKind::Bool;
  float defaultFloat = 0;
  bool defaultBool = false;
};

struct Condition {
  enum class Test { Trigger, Equals, Greater, Less };
  int param = -1;
  Test test = Test::Trigger;
  bool value = false;   // Equals
  float threshold = 0;  // Greater, Less
};

struct Transition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<Condition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;                // in clip lengths
  float duration = 0;                // cross-fade of the pose, seconds
  bool canTransitionToSelf = false;  // Any State transitions only
};

// A behaviour a state carries: its type and the field values the file gives it.
struct BehaviourEntry {
  const TypeInfo* type = nullptr;
  nlohmann::json fields;
  std::string place;  // where it stands in its file, for messages
};

struct StateDef {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1.0f;
  bool loop = false;
  std::vector<BehaviourEntry> behaviours;
  std::vector<int> transitions;  // indexes into ControllerData::transitions, in file order
};

class ControllerData final : public AnimatorController {
 public:
  std::string file;
  std::vector<ParamDef> params;
  std::vector<StateDef> states;
  std::vector<Transition> transitions;
  std::vector<int> anyStateTransitions;  // in file order
  int defaultState = 0;

  // -1 when there is none.
  int FindParam(std::string_view name) const;
  int FindState(std::string_view name) const;
  bool HasParameter(std::string_view name) const override { return FindParam(name) >= 0; }
  bool HasState(std::string_view name) const override { return FindState(name) >= 0; }

  // Fills the states' name index; called once the lists are complete.
  void Index();

 private:
  std::map<std::string, int, std::less<>> stateIndex_;
};

// Makes a new behaviour of the entry's type with its field values; nullptr with `error` set when
// the values do not fit.
std::unique_ptr<StateMachineBehaviour> MakeBehaviour(const BehaviourEntry& entry,
                                                     std::string& error);

}  // namespace kl::engine
