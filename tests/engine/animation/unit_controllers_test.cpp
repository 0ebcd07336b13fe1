// The hero and enemy controllers the game ships (assets/animators): the parameters the game
// sets, the states its triggers reach, the events its attacks fire, and poses that read as what
// they are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "engine/animation/controller_data.h"
#include "platform/animation.h"
#include "support/test_world.h"

namespace {

using kl::PoseSkeleton;
using kl::engine::ControllerData;
using kl::engine::ParamKind;
using kl::test::TestWorld;

// Answers the operations the clips call, keeping the figure as it stood at each hit.
class UnitAnimatorStandIn : public kl::Component {
  KL_TYPE(UnitAnimatorStandIn)
  std::vector<PoseSkeleton> hits;
  std::vector<std::string> sounds;
  int readies = 0;
  std::vector<std::string> spawned;
  // The pose is solved and stored while the event is being handled, because the test looks at the
  // hits only after the animator is back in Idle and its pose has moved on. An Animator has to be
  // on the same object, as Spawn arranges.
  void Check4Hit() { hits.push_back(kl::SolvePose(GetComponent<kl::Animator>()->Pose())); }
  // Counted rather than flagged, so that a second delivery fails the test just as a lost one does.
  void Ready() { ++readies; }
  void PlaySFX(std::string name) { sounds.push_back(name); }
  void CamShake(float) {}
  void SpawnProjectile(std::string name) { spawned.push_back(name); }
  // The strings are the names a clip's events call in their "op" key, so they have to match the
  // controller files and not just the methods here.
  static void Describe(kl::TypeBuilder<UnitAnimatorStandIn>& t) {
    t.Op("Check4Hit", &UnitAnimatorStandIn::Check4Hit)
        .Op("Ready", &UnitAnimatorStandIn::Ready)
        .Op("PlaySFX", &UnitAnimatorStandIn::PlaySFX)
        .Op("CamShake", &UnitAnimatorStandIn::CamShake)
        .Op("SpawnProjectile", &UnitAnimatorStandIn::SpawnProjectile);
  }
};
KL_REGISTER(UnitAnimatorStandIn);

// Casts the public controller type to the engine's data, which gives the tests direct access to
// states, clips and parameters. The result is null if the load fails or the type differs. EXPECT
// records that but does not stop the test, so a caller has to check before dereferencing.
std::shared_ptr<const ControllerData> LoadController(const std::string& name) {
  auto data = std::dynamic_pointer_cast<const ControllerData>(
      kl::Resources::Load<kl::AnimatorController>(name));
  EXPECT_TRUE(data) << name << " did not load";
  return data;
}

kl::Animator* Spawn(const std::string& controller) {
  auto* model = kl::GameObject::Create("Model");
  model->AddComponent<UnitAnimatorStandIn>();
  auto* animator = model->AddComponent<kl::Animator>();
  animator->controller = kl::Resources::Load<kl::AnimatorController>(controller);
  return animator;
}

// The figure at `clipTime` of the clip a state plays.
PoseSkeleton At(const ControllerData& data, const std::string& state, float clipTime) {
  // Samples the state's clip directly with no animator running, so neither transitions nor
  // blending affect the figure. The time is in seconds from the start of the clip.
  int s = data.FindState(state);
  EXPECT_GE(s, 0) << state;
  return kl::SolvePose(data.states[s].clip->PoseAt(clipTime));
}
// The state has to exist, because the index found is used as it is.
float ClipLength(const ControllerData& data, const std::string& state) {
  return data.states[data.FindState(state)].clip->length;
}

// Ways an attack reaches its target at the hit, in the figure's space (+Z is its facing).
bool Punches(const PoseSkeleton& s) {
  // The reach is measured from the neck, so it shows how far the hand is in front of the upper
  // body and not how far the figure has moved. An arm held straight forward from the rest pose has
  // z 0.6 at height 1.4 and passes; a hanging one has z 0 and fails.
  auto reaches = [&](kl::Vector3 hand) { return hand.z - s.neck.z > 0.4f && hand.y > 0.8f; };
  return reaches(s.handL) || reaches(s.handR);
}
bool PunchesLow(const PoseSkeleton& s) {
  // With the shoulder at its standing height of 1.4, a 0.6 arm gets no lower than 0.8. A hand
  // below 0.6 therefore means that the body has gone down too. The reach counts from the pelvis,
  // so the bend of the torso adds to it.
  auto reaches = [&](kl::Vector3 h) { return h.z - s.pelvis.z > 0.5f && h.y < 0.6f; };
  return reaches(s.handL) || reaches(s.handR);
}
// Compared with the head and not with a fixed height, so the test also holds for a figure that
// crouches or leans at the hit.
bool PunchesUp(const PoseSkeleton& s) {
  return std::max(s.handL.y, s.handR.y) > s.headTop.y;
}
bool SwingsDown(const PoseSkeleton& s) {
  // The hand must be at least 0.3 below the neck, wherever the neck is at that moment. For an
  // upright figure that is below 1.15, so an arm still level with the shoulder at 1.4 does not
  // count.
  auto reaches = [&](kl::Vector3 h) { return h.z - s.pelvis.z > 0.5f && h.y < s.neck.y - 0.3f; };
  return reaches(s.handL) || reaches(s.handR);
}
bool Kicks(const PoseSkeleton& s) {
  // A leg raised straight forward has its foot at height 0.9 and 0.9 ahead, well inside both
  // limits. The height limit keeps out a long step along the floor.
  auto raised = [&](kl::Vector3 foot) { return foot.y > 0.6f && foot.z - s.pelvis.z > 0.4f; };
  return raised(s.footL) || raised(s.footR);
}
bool Stomps(const PoseSkeleton& s) {
  // The opposite of a kick in height: the foot is near the floor but clearly ahead of the pelvis.
  // A foot at rest has z 0 and fails, and no single foot can satisfy both this and Kicks.
  auto down = [&](kl::Vector3 foot) { return foot.y < 0.15f && foot.z - s.pelvis.z > 0.25f; };
  return down(s.footL) || down(s.footR);
}
bool Strikes(const PoseSkeleton& s) {
  return Punches(s) || Kicks(s);
}
float Lowest(const PoseSkeleton& s) {
  return std::min(s.footL.y, s.footR.y);
}
// Takes the extremities and knees as well as the head, so that a body lying down with one knee or
// arm sticking up is not accepted as flat.
float Highest(const PoseSkeleton& s) {
  float top = s.headTop.y;
  for (kl::Vector3 p : {s.handL, s.handR, s.footL, s.footR, s.kneeL, s.kneeR})
    top = std::max(top, p.y);
  return top;
}

// Setting a parameter as the wrong kind would break the link between the game and the controller,
// so the kind is checked along with the name.
TEST(UnitControllersTest, EveryParameterTheGameSetsExistsWithTheKindItIsSetAs) {
  TestWorld world;
  struct Case {
    const char* controller;
    std::vector<const char*> names;
    ParamKind kind;
  };
  const std::vector<const char*> moving = {"isGrounded", "Falling", "JumpInProgress",
                                           "JumpKickActive", "isDead"};
  const std::vector<const char*> reacting = {
      "JumpUp",       "Pickup",         "Idle",          "Hit1",    "Hit2",
      "KnockDown_Up", "KnockDown_Down", "KnockDown_End", "StandUp", "GroundHit"};
  // Defend and Death have their own rows because the kinds differ: for the hero they are bools
  // that are held, for the enemy triggers that fire once. The sequence test below drives them
  // accordingly.
  const Case cases[] = {
      {"Hero", moving, ParamKind::Bool},
      {"Hero", {"Defend", "Death"}, ParamKind::Bool},
      {"Hero", {"MovementSpeed"}, ParamKind::Float},
      {"Hero", reacting, ParamKind::Trigger},
      {"Hero",
       {"Punch1", "Punch2", "Punch3", "Kick1", "Kick2", "JumpKick", "GroundPunch", "GroundKick",
        "ComboHit", "BuyAnimation1", "BuyAnimation2", "BuyAnimation3", "BuyAnimation4",
        "BuyAnimation5", "BuyAnimation6", "UseWeapon"},
       ParamKind::Trigger},
      {"Enemy", moving, ParamKind::Bool},
      {"Enemy", {"MovementSpeed"}, ParamKind::Float},
      {"Enemy", reacting, ParamKind::Trigger},
      {"Enemy", {"Defend", "Death", "Attack1", "Attack2", "Attack3"}, ParamKind::Trigger},
  };
  for (const Case& c : cases) {
    auto data = LoadController(c.controller);
    ASSERT_TRUE(data);
    for (const char* name : c.names) {
      // A negative index means the name is unknown; the assertion stops the test before it is used
      // on the list.
      int p = data->FindParam(name);
      ASSERT_GE(p, 0) << c.controller << " lacks " << name;
      EXPECT_EQ(data->params[p].kind, c.kind) << c.controller << " " << name;
    }
  }
  EXPECT_TRUE(world.ErrorLines().empty());
}

TEST(UnitControllersTest, EachAttackPlaysItsStateHitsAtItsImpactPoseDeliversReadyAndReturnsToIdle) {
  struct Case {
    const char* controller;
    const char* trigger;
    size_t hits;
    // Has to hold for each recorded hit, not just one. ComboHit takes Strikes, so each of its
    // three hits may be a punch or a kick.
    std::function<bool(const PoseSkeleton&)> impact;
  };
  const Case cases[] = {
      {"Hero", "Punch1", 1, Punches},
      {"Hero", "Punch2", 1, Punches},
      {"Hero", "Punch3", 1, Punches},
      {"Hero", "Kick1", 1, Kicks},
      {"Hero", "Kick2", 1, Kicks},
      {"Hero", "GroundPunch", 1, PunchesLow},
      {"Hero", "GroundKick", 1, Stomps},
      {"Hero", "ComboHit", 3, Strikes},
      {"Hero", "BuyAnimation1", 1, PunchesUp},
      {"Hero", "BuyAnimation2", 1, Punches},
      {"Hero", "BuyAnimation3", 1, Punches},
      {"Hero", "BuyAnimation4", 1, Kicks},
      {"Hero", "BuyAnimation5", 5, Punches},
      {"Hero", "BuyAnimation6", 1, Punches},
      {"Hero", "UseWeapon", 1, SwingsDown},
      {"Enemy", "Attack1", 1, Punches},
      {"Enemy", "Attack2", 1, Punches},
      {"Enemy", "Attack3", 1, Kicks},
  };
  for (const Case& c : cases) {
    // A new world per attack, so that hits, Ready counts and error lines start from nothing.
    TestWorld world;
    kl::Animator* a = Spawn(c.controller);
    auto* unit = a->GetComponent<UnitAnimatorStandIn>();
    // After this frame the animator is in its default state, Idle, so the attack is entered from
    // there.
    world.Frames(1);
    a->SetTrigger(c.trigger);
    // One frame has to be enough for the trigger to take effect. The state reached has the same
    // name as the trigger, which is why the table lists no separate state.
    world.Frames(1);
    EXPECT_EQ(a->CurrentStateName(), c.trigger) << c.controller;
    // Gives up after 3 seconds and then returns false, so an attack that never leaves its state
    // fails instead of hanging. The hits and Ready fire during this run and are checked after it.
    EXPECT_TRUE(world.RunUntil([&] { return a->CurrentStateName() == "Idle"; }, 3.0)) << c.trigger;
    ASSERT_EQ(unit->hits.size(), c.hits) << c.trigger;
    for (size_t i = 0; i < unit->hits.size(); ++i)
      EXPECT_TRUE(c.impact(unit->hits[i])) << c.trigger << " hit " << i;
    EXPECT_EQ(unit->readies, 1) << c.trigger;
    EXPECT_TRUE(world.ErrorLines().empty()) << c.trigger;
  }
}

// Each case plays one chain of parameter changes on one animator. Parameters keep their values
// from step to step, so a step lists only what changes, and its expected state depends on the
// steps before it.
TEST(UnitControllersTest, TheGamesParameterSequencesLeadThroughTheirStates) {
  struct Step {
    std::function<void(kl::Animator&)> act;
    double seconds;  // run this long, then expect
    const char* state;
  };
  // Applies the bools, triggers and speed before time moves on, so the next update sees them
  // together. MovementSpeed is written on each call and is 0 unless given, which is why the ledge
  // case lands in Idle although it began at speed 3. Bools left out stay as they were: in the jump
  // kick, isGrounded is still false at the second step.
  auto set = [](std::vector<std::pair<const char*, bool>> bools,
                std::vector<const char*> triggers = {}, float speed = 0.0f) {
    // Captures by copy because the lists are parameters of the outer lambda and are gone by the
    // time the step runs.
    return [=](kl::Animator& a) {
      for (auto [name, value] : bools)
        a.SetBool(name, value);
      for (const char* t : triggers)
        a.SetTrigger(t);
      a.SetFloat("MovementSpeed", speed);
    };
  };
  // Changes the speed alone, leaving bools and triggers as they are. A positive speed leads to
  // Walk, a negative one to WalkBackward.
  auto walk = [](float speed) {
    return [=](kl::Animator& a) { a.SetFloat("MovementSpeed", speed); };
  };
  // Changes nothing, for the states that have to be left by time alone, such as KnockDownEnd into
  // Lying.
  auto wait = [](kl::Animator&) {};
  struct Case {
    const char* what;
    const char* controller;
    std::vector<Step> steps;
  };
  // Shared by both controllers. Its first three steps also open the cases on the ground, which
  // then go on differently from KnockDownEnd.
  const std::vector<Step> knockdown = {{set({}, {"KnockDown_Up"}), 0.2, "KnockDownUp"},
                                       {set({}, {"KnockDown_Down"}), 0.2, "KnockDownDown"},
                                       {set({}, {"KnockDown_End"}), 0.1, "KnockDownEnd"},
                                       {wait, 0.5, "Lying"},
                                       {set({}, {"StandUp"}), 0.2, "StandUp"},
                                       {wait, 1.0, "Idle"}};
  // In the jump, Land is reached while Falling is still true, because isGrounded decides it. An
  // enemy with isDead set still plays GroundHit, but StandUp then leaves it Lying. The two final
  // deaths set several triggers that would otherwise lead elsewhere and expect Death to hold for a
  // whole second. In the last case the Idle trigger ends Attack2 early; both steps together take
  // only 0.15 s.
  const Case cases[] = {
      {"walking either way",
       "Hero",
       {{walk(3.0f), 0.1, "Walk"},
        {walk(0.0f), 0.2, "Idle"},
        {walk(-1.0f), 0.1, "WalkBackward"},
        {walk(0.0f), 0.2, "Idle"}}},
      {"an enemy backing off",
       "Enemy",
       {{walk(-0.9f), 0.1, "WalkBackward"}, {walk(2.4f), 0.3, "Walk"}}},
      {"a jump",
       "Hero",
       {{set({{"JumpInProgress", true}, {"isGrounded", false}}, {"JumpUp"}), 0.2, "Jump"},
        {set({{"JumpInProgress", true}, {"isGrounded", false}, {"Falling", true}}), 0.2, "Fall"},
        {set({{"isGrounded", true}}), 0.05, "Land"},
        {set({{"Falling", false}, {"JumpInProgress", false}, {"isGrounded", true}}), 0.4, "Idle"}}},
      {"a jump kick",
       "Hero",
       {{set({{"JumpInProgress", true}, {"isGrounded", false}}, {"JumpUp"}), 0.1, "Jump"},
        {set({{"JumpKickActive", true}}, {"JumpKick"}), 0.5, "JumpKick"},
        {set({{"JumpKickActive", false}, {"JumpInProgress", false}, {"isGrounded", true}}), 0.05,
         "Land"}}},
      {"walking off a ledge",
       "Hero",
       {{walk(3.0f), 0.1, "Walk"},
        {set({{"Falling", true}, {"isGrounded", false}}), 0.1, "Fall"},
        {set({{"Falling", false}, {"isGrounded", true}}), 0.5, "Idle"}}},
      {"the hero's guard",
       "Hero",
       {{set({{"Defend", true}}), 1.0, "Defend"}, {set({{"Defend", false}}), 0.1, "Idle"}}},
      {"an enemy's block", "Enemy", {{set({}, {"Defend"}), 0.1, "Defend"}, {wait, 0.5, "Idle"}}},
      {"flinches",
       "Hero",
       {{set({}, {"Hit1"}), 0.1, "Hit1"}, {set({}, {"Hit2"}), 0.1, "Hit2"}, {wait, 0.5, "Idle"}}},
      {"the hero knocked down", "Hero", knockdown},
      {"an enemy knocked down", "Enemy", knockdown},
      {"an enemy hit on the ground",
       "Enemy",
       {knockdown[0],
        knockdown[1],
        knockdown[2],
        {set({}, {"GroundHit"}), 0.1, "GroundHit"},
        {wait, 0.5, "Lying"},
        {set({}, {"StandUp"}), 0.2, "StandUp"}}},
      {"an enemy that dies on the ground stays down",
       "Enemy",
       {knockdown[0],
        knockdown[1],
        knockdown[2],
        {wait, 0.5, "Lying"},
        {set({{"isDead", true}}, {"GroundHit"}), 0.1, "GroundHit"},
        {set({{"isDead", true}}, {"StandUp"}), 1.0, "Lying"}}},
      {"the hero's death is final",
       "Hero",
       {{set({{"Death", true}}), 0.5, "Death"},
        {set({{"Death", true}}, {"Hit1", "KnockDown_Up", "Punch1", "JumpUp"}), 1.0, "Death"}}},
      {"an enemy's death is final",
       "Enemy",
       {{set({{"isDead", true}}, {"Death"}), 0.5, "Death"},
        {set({{"isDead", true}}, {"Hit2", "KnockDown_Up", "Attack1", "Idle"}), 1.0, "Death"}}},
      {"an enemy's Ready cuts its attack short",
       "Enemy",
       {{set({}, {"Attack2"}), 0.1, "Attack2"}, {set({}, {"Idle"}), 0.05, "Idle"}}},
  };
  for (const Case& c : cases) {
    TestWorld world;
    kl::Animator* a = Spawn(c.controller);
    world.Frames(1);
    // The animator is not reset between steps, so the times add up: the hero's Jump is checked 0.2
    // s in and its Fall 0.4 s in. A wrong state does not stop the case, so the first failing step
    // is the one to look at.
    for (size_t i = 0; i < c.steps.size(); ++i) {
      c.steps[i].act(*a);
      world.Seconds(c.steps[i].seconds);
      EXPECT_EQ(a->CurrentStateName(), c.steps[i].state) << c.what << ", step " << i;
    }
    EXPECT_TRUE(world.ErrorLines().empty()) << c.what;
  }
}

// Samples the clips without playing them and measures the solved figure. The limits are loose on
// purpose of reading the pose, not its exact angles: a clip may be retouched as long as it still
// looks like its state.
TEST(UnitControllersTest, PosesReadAsWhatTheyAre) {
  TestWorld world;
  for (const char* name : {"Hero", "Enemy"}) {
    auto data = LoadController(name);
    ASSERT_TRUE(data);
    const ControllerData& d = *data;
    SCOPED_TRACE(name);

    // Standing states keep a foot on the floor throughout (within 6 cm).
    for (const char* state : {"Idle", "Walk", "WalkBackward", "Hit1", "Hit2", "Land"}) {
      // Checked every 0.05 s so that a float or sink between two good key poses is caught. Only
      // the lower foot counts, which leaves the other free to lift in a step.
      for (float t = 0; t <= ClipLength(d, state); t += 0.05f)
        EXPECT_NEAR(Lowest(At(d, state, t)), 0.0f, 0.06f) << state << " at " << t;
    }
    // Walking swaps the feet: each one is ahead of the other at some point of the loop.
    bool leftAhead = false, rightAhead = false;
    for (float t = 0; t <= ClipLength(d, "Walk"); t += 0.05f) {
      PoseSkeleton s = At(d, "Walk", t);
      // The lead has to be more than 0.3, so a shuffle with the feet nearly level does not count.
      // The flags gather over the whole loop, since the two leads come at different times.
      leftAhead |= s.footL.z > s.footR.z + 0.3f;
      rightAhead |= s.footR.z > s.footL.z + 0.3f;
    }
    EXPECT_TRUE(leftAhead && rightAhead);

    // A flinch bends back: the head goes behind the pelvis.
    for (const char* state : {"Hit1", "Hit2"}) {
      // Taken 0.08 s in, while the figure is bent back, because the clip ends on its way to
      // standing again.
      PoseSkeleton s = At(d, state, 0.08f);
      EXPECT_LT(s.headTop.z, s.pelvis.z - 0.3f) << state;
    }
    // Lying down after a knockdown (and after a blow on the ground) is flat on the floor.
    for (const char* state : {"KnockDownEnd", "Lying", "GroundHit"}) {
      // Measured at the end of each clip, where the body has come to rest. The limit of 0.4 covers
      // the head, hands, feet and knees.
      EXPECT_LT(Highest(At(d, state, ClipLength(d, state))), 0.4f) << state;
    }
    // Knocked up: thrown back, head behind the pelvis.
    PoseSkeleton thrown = At(d, "KnockDownUp", ClipLength(d, "KnockDownUp"));
    EXPECT_LT(thrown.headTop.z, thrown.pelvis.z - 0.5f);
    // Standing up rises steadily from the floor to full height; dying falls from it.
    float previous = -1;
    // Adding 0.1 repeatedly drifts a little in float. The small slack keeps the sample at the very
    // end of the clip from being skipped, and the full height is read from that sample after the
    // loop.
    for (float t = 0; t <= ClipLength(d, "StandUp") + 1e-4f; t += 0.1f) {
      float head = At(d, "StandUp", t).headTop.y;
      EXPECT_GT(head, previous) << "StandUp at " << t;
      previous = head;
    }
    EXPECT_LT(At(d, "StandUp", 0).headTop.y, 0.4f);
    // Holds the head height of the last sample. The rest pose has it at 1.77, so 1.6 allows for a
    // slightly bent stance.
    EXPECT_GT(previous, 1.6f);
    EXPECT_GT(At(d, "Death", 0).headTop.y, 1.6f);
    EXPECT_LT(Highest(At(d, "Death", ClipLength(d, "Death"))), 0.4f);
    // Guarding holds both fists up in front of the face.
    PoseSkeleton guard = At(d, "Defend", ClipLength(d, "Defend"));
    // Both hands are tested, so one raised fist is not a guard. The neck is the reference for the
    // distance forward, which keeps the fists in front even if the body leans.
    for (kl::Vector3 hand : {guard.handL, guard.handR}) {
      EXPECT_GT(hand.y, 1.3f);
      EXPECT_GT(hand.z, guard.neck.z + 0.2f);
    }
  }
  auto hero = LoadController("Hero");
  // The jump kick flies with a leg straight out; picking up reaches a hand to the floor.
  PoseSkeleton flying = At(*hero, "JumpKick", ClipLength(*hero, "JumpKick"));
  // A leg is 0.9 long from hip to foot, so a foot more than 0.8 ahead leaves little room for a
  // bent knee or a drooping leg.
  EXPECT_GT(std::max(flying.footL.z, flying.footR.z) - flying.pelvis.z, 0.8f);
  PoseSkeleton picking = At(*hero, "Pickup", 0.2f);
  // A hand hangs at 0.8 at rest, so getting below 0.4 takes a real bend or crouch.
  EXPECT_LT(std::min(picking.handL.y, picking.handR.y), 0.4f);
  // A jump takes off from a crouch with the arms swinging up.
  EXPECT_LT(At(*hero, "Jump", 0).pelvis.y, 0.75f);
  // Already 0.1 s after take-off the right hand has to be above the top of the head.
  EXPECT_GT(At(*hero, "Jump", 0.1f).handR.y, At(*hero, "Jump", 0.1f).headTop.y);
  EXPECT_TRUE(world.ErrorLines().empty());
}

TEST(UnitControllersTest, TheEnergyBlastSpawnsItsProjectileAndTheComboLungesForward) {
  TestWorld world;
  kl::Animator* a = Spawn("Hero");
  // The position checks below read the transform, which the clip's root motion moves only when
  // this is on.
  a->applyRootMotion = true;
  auto* unit = a->GetComponent<UnitAnimatorStandIn>();
  world.Frames(1);
  a->SetTrigger("BuyAnimation6");
  world.Seconds(1.2);
  // Comparing the whole list checks the name and also that the projectile is spawned exactly once.
  EXPECT_EQ(unit->spawned, std::vector<std::string>{"EnergyBall"});
  // The blast leaves the figure at the origin, so the distance measured after the combo belongs to
  // the combo alone.
  EXPECT_EQ(a->transform().LocalPosition(), kl::Vector3());

  // The hero's root motion runs along -x (the unit folds it in by minus its facing).
  a->SetTrigger("ComboHit");
  world.Seconds(1.2);
  // The lunge is added up in float over many frames, so the total of -0.5 gets a small tolerance.
  // The motion has no z part, so that limit is much tighter.
  EXPECT_NEAR(a->transform().LocalPosition().x, -0.5f, 1e-3f);
  EXPECT_NEAR(a->transform().LocalPosition().z, 0.0f, 1e-6f);
}

// Covers the way from a scene file to a running animator: the controller is given by name and
// resolved while loading, the other fields are plain values.
TEST(UnitControllersTest, SceneFilesNameTheControllerAndSetTheAnimatorsFields) {
  TestWorld world;
  world.LoadSceneJson(R"({"objects": [{"name": "Thug", "children": [{"name": "Model",
    "components": [{"type": "Animator", "controller": "Enemy", "applyRootMotion": true,
                    "speed": 1.5}]}]}]})");
  auto* a = kl::GameObject::Find("Model")->GetComponent<kl::Animator>();
  // Stops here if the name was not resolved, since the next line calls through the pointer.
  ASSERT_TRUE(a->controller);
  EXPECT_EQ(a->controller->Name(), "Enemy");
  EXPECT_TRUE(a->applyRootMotion);
  EXPECT_FLOAT_EQ(a->speed, 1.5f);
  world.Frames(1);
  // One frame is enough to enter the default state, so the loaded controller is not just present
  // but in use.
  EXPECT_EQ(a->CurrentStateName(), "Idle");

  std::string path =
      ::testing::TempDir() + "/kl_missing_controller_" + std::to_string(getpid()) + ".json";
  std::ofstream(path) << R"({"objects": [{"name": "M", "components": [
    {"type": "Animator", "controller": "Nobody"}]}]})";
  // A controller name that cannot be resolved fails the whole scene load instead of leaving the
  // animator without a controller.
  EXPECT_FALSE(world.world().LoadFile(path, "Missing"));
  // Compared in full and not by prefix, so the file, the place and the reason all have to match.
  // The world already holds a loaded scene, so the newest line is the one read.
  EXPECT_EQ(world.ErrorLines().back(),
            path + ": /objects/0/components/0/controller: no resource 'Nobody' in animators");
}

}  // namespace
