#pragma once
// Animation: animator controllers (state machines over clips, loaded by name from
// assets/animators/), the Animator component that plays one on its object, state behaviours
// that game code attaches to controller states, and the articulated pose a renderer draws.
//
// Each frame, in the animation step of the frame (after Update, routines and delayed
// operations; before OnAnimatorMove and LateUpdate), every enabled Animator on an active object
// advances by the scaled frame time times its `speed` times its state's speed; at time scale 0
// nothing moves. One advance:
//   1. the current state's time moves on; with `applyRootMotion`, the object's local position
//      moves by the clip's root offset over the time that passed; the pose is updated;
//   2. the clip's events whose time was passed fire, in clip order (on every loop of a looping
//      clip), each calling the named operation, with the event's argument, on every component
//      of the Animator's object (SendMessage; a message nobody takes is logged);
//   3. at most one transition is taken: the "Any State" transitions first, then the current
//      state's, in file order. Taking it consumes the triggers it tested, runs OnStateExit of
//      the old state's behaviours and OnStateEnter of the new one's; the new state starts at
//      time 0 and advances from the next frame on.
// A moment of the clip (an event's time, a transition's exit time) is passed by the advance that
// takes the state's time from at most that moment to beyond it.
// A trigger that no transition consumes stays set until ResetTrigger or until one does.
#include <memory>
#include <string>
#include <string_view>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace kl {

// ---------------------------------------------------------------------------------------------
// Articulated poses.

// The figure's joint angles, in degrees, each relative to its parent part. The figure faces +Z
// with +Y up and +X on its right. For every part, x (pitch) moves the part's far end forward,
// z (roll) moves it outward (away from the body's middle; for head, torso and hips towards the
// figure's right), y (twist) turns it about its own axis (for head, torso and hips: towards the
// right). The parts: hips (pelvis, carrying torso and legs), torso (carrying head and arms),
// head, upper and lower arms and legs, left (L) and right (R). All zero: standing upright, arms
// hanging. `root` moves the pelvis from its rest point (units, figure axes) and `lean` pitches
// the whole body about the pelvis (degrees; positive forward, -90 lies on the back).
struct ArticulatedPose {
  KL_TYPE(ArticulatedPose)
  Vector3 hips, torso, head;
  Vector3 upperArmL, lowerArmL, upperArmR, lowerArmR;
  Vector3 upperLegL, lowerLegL, upperLegR, lowerLegR;
  Vector3 root;
  float lean = 0;

  // Every angle, the root and the lean interpolated linearly; `t` is limited to 0..1. Any
  // thread; cannot fail.
  static ArticulatedPose Lerp(const ArticulatedPose& a, const ArticulatedPose& b, float t);
  bool operator==(const ArticulatedPose&) const = default;

  static void Describe(TypeBuilder<ArticulatedPose>& t);
};

// Sizes of the figure, in units.
struct FigureProportions {
  float thigh = 0.45f;         ///< hip to knee
  float shin = 0.45f;          ///< knee to sole; the pelvis rests at thigh + shin
  float torso = 0.55f;         ///< pelvis to the base of the neck
  float neck = 0.08f;          ///< base of the neck to the bottom of the head
  float head = 0.24f;          ///< bottom to top of the head
  float shoulderWidth = 0.2f;  ///< neck to each shoulder, sideways
  float shoulderDrop = 0.05f;  ///< shoulders below the base of the neck
  float upperArm = 0.3f;       ///< shoulder to elbow
  float lowerArm = 0.3f;       ///< elbow to fist
  float hipWidth = 0.1f;       ///< pelvis to each hip joint, sideways

  // Every length times `factor` (a FigureRenderer's height). Any thread; cannot fail.
  FigureProportions Scaled(float factor) const;
};

// Where the figure's joints are for a pose, in the model's local space: origin on the floor
// below the pelvis at rest, +Z the facing, +Y up, +X the figure's right.
struct PoseSkeleton {
  Vector3 pelvis, neck, headTop;
  Vector3 shoulderL, elbowL, handL, shoulderR, elbowR, handR;
  Vector3 hipL, kneeL, footL, hipR, kneeR, footR;
  // The lower arms' rotations: identity while the arm hangs (the forearm along -Y, out through
  // the fist, +Z the figure's front).
  Quaternion forearmL, forearmR;
};

// Solves the joint positions of `pose` for a figure of `size`. Any thread; cannot fail.
PoseSkeleton SolvePose(const ArticulatedPose& pose, const FigureProportions& size = {});

enum class FigureHand : int32_t { Left, Right };
KL_ENUM(FigureHand, Left, Right)

// Keeps its object in a fist of the figure its parent draws, so whatever hangs under it (a
// weapon held in that hand) follows the blows: after every animation step (in LateUpdate) its
// local position is the fist's place in the parent's space, for the pose of the parent's
// Animator (the rest pose without an enabled one) and the height of the parent's
// FigureRenderer (1 without one), and its local rotation is that forearm's. Without a parent it
// stays where it is.
class HandFollower : public Component {
  KL_TYPE(HandFollower)
  FigureHand hand = FigureHand::Right;

  void LateUpdate() override;

  static void Describe(TypeBuilder<HandFollower>& t) { t.Field("hand", &HandFollower::hand); }
};

// ---------------------------------------------------------------------------------------------
// Controllers and behaviours.

// An animator controller asset: parameters, states with their clips, transitions. Loaded by
// name from assets/animators/NAME.json (a field of this type is written as that name). A file
// that does not parse or does not fit the format fails to load with one error log line naming
// the file, the place in it and the reason.
class AnimatorController : public Asset {
 public:
  static constexpr const char* kAssetFolder = "animators";
  // Whether the controller defines a parameter (of any kind) or a state of this name; false
  // when it does not. Any thread (the asset does not change once loaded).
  virtual bool HasParameter(std::string_view name) const = 0;
  virtual bool HasState(std::string_view name) const = 0;
};

class Animator;

// A behaviour attached to controller states, listed in the controller file per state with its
// field values ({"type": "MyBehaviour", "someField": true}). Game code derives from it, names
// the base with KL_TYPE_DERIVED(MyBehaviour, kl::StateMachineBehaviour), describes its fields
// and registers it with KL_REGISTER(MyBehaviour). Each Animator gets its own instances.
class StateMachineBehaviour : public Object {
  KL_TYPE(StateMachineBehaviour)
  // Called in the animation step when `animator` enters a state that carries this behaviour
  // (its first state on its first advance).
  virtual void OnStateEnter(Animator& animator) { (void)animator; }
  // Called in the animation step when `animator` leaves such a state (also for a transition
  // from the state to itself).
  virtual void OnStateExit(Animator& animator) { (void)animator; }
};

// ---------------------------------------------------------------------------------------------
// The Animator component.

class Animator : public Component {
  KL_TYPE(Animator)
  std::shared_ptr<AnimatorController> controller;  ///< the state machine it plays, by name
  bool applyRootMotion = false;  ///< move this object's local position by the clips' root offset
  float speed = 1.0f;            ///< playback rate factor; 0 or less holds the state's time

  Animator();
  ~Animator() override;

  // Parameters, by name; main thread, any phase (triggers and values set during a frame are seen
  // by that frame's animation step). A name the controller does not define, or a parameter of
  // another kind, writes one error log line per name and changes nothing.
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // The value of a bool parameter, or whether a trigger is set; false for an unknown name
  // (logged once per name, as above).
  bool GetBool(std::string_view name) const;
  // The value of a float parameter; 0 for an unknown name (logged once per name).
  float GetFloat(std::string_view name) const;

  // The rest is main thread, any phase.
  // The current state's name; "" without a controller.
  std::string CurrentStateName() const;
  // The current state's time in clip lengths (1.5 = one and a half times through); 0 without
  // a controller.
  float NormalizedTime() const;
  // Whether the pose is still cross-fading from the previous state into the current one;
  // false without a controller.
  bool IsInTransition() const;
  // The current articulated pose (blended during a cross-fade); the rest pose without a
  // controller.
  const ArticulatedPose& Pose() const;

  // Join and leave the animation step.
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Animator>& t);

  // The engine's playback state (engine/animation); for the engine only.
  struct Playback;
  Playback& playback() const { return *playback_; }

 private:
  std::unique_ptr<Playback> playback_;
};

}  // namespace kl
