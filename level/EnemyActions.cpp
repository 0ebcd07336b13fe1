/*
 * Holds the steps an enemy is driven by: facing, walking, probing the ground ahead, attacking and
 * resting. The deciding code calls OnStart once and then WalkTo, ATTACK or Ready, which set
 * enemyState and ask for a velocity through Move. That request waits in fixedVelocity until
 * FixedUpdate hands it to the body. ATTACK also stores the chosen blow in lastAttack, from which
 * CheckForHit later finds whom it strikes. WalkTo relies on `distance` having been measured
 * beforehand.
 */
#include "level/EnemyActions.h"

#include <algorithm>

#include "core/Ground.h"
#include "level/EnemyManager.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/time.h"
#include "player/PlayerMovement.h"
#include "player/UnitAnimator.h"

KL_REGISTER(EnemyActions);

void EnemyActions::Describe(kl::TypeBuilder<EnemyActions>& t) {
  t.Field("target", &EnemyActions::target)
      .Field("animator", &EnemyActions::animator)
      .Field("GFX", &EnemyActions::GFX)
      .Field("rb", &EnemyActions::rb)
      .Field("capsule", &EnemyActions::capsule)
      .Field("AttackList", &EnemyActions::AttackList)
      .Field("PickRandomAttack", &EnemyActions::PickRandomAttack)
      .Field("hitZRange", &EnemyActions::hitZRange)
      .Field("defendChance", &EnemyActions::defendChance)
      .Field("hitRecoveryTime", &EnemyActions::hitRecoveryTime)
      .Field("standUpTime", &EnemyActions::standUpTime)
      .Field("defendTime", &EnemyActions::defendTime)
      .Field("canDefendDuringAttack", &EnemyActions::canDefendDuringAttack)
      .Field("AttackPlayerAirborne", &EnemyActions::AttackPlayerAirborne)
      .Field("lastAttack", &EnemyActions::lastAttack)
      .Field("AttackCounter", &EnemyActions::AttackCounter)
      .Field("canHitEnemies", &EnemyActions::canHitEnemies)
      .Field("canHitDestroyableObjects", &EnemyActions::canHitDestroyableObjects)
      .Field("lastAttackTime", &EnemyActions::lastAttackTime)
      .Field("pickARandomName", &EnemyActions::pickARandomName)
      .Field("enemyNamesList", &EnemyActions::enemyNamesList)
      .Field("enemyName", &EnemyActions::enemyName)
      .Field("attackRangeDistance", &EnemyActions::attackRangeDistance)
      .Field("closeRangeDistance", &EnemyActions::closeRangeDistance)
      .Field("midRangeDistance", &EnemyActions::midRangeDistance)
      .Field("farRangeDistance", &EnemyActions::farRangeDistance)
      .Field("RangeMarging", &EnemyActions::RangeMarging)
      .Field("walkSpeed", &EnemyActions::walkSpeed)
      .Field("walkBackwardSpeed", &EnemyActions::walkBackwardSpeed)
      .Field("sightDistance", &EnemyActions::sightDistance)
      .Field("attackInterval", &EnemyActions::attackInterval)
      .Field("rotationSpeed", &EnemyActions::rotationSpeed)
      .Field("lookaheadDistance", &EnemyActions::lookaheadDistance)
      .Field("ignoreCliffs", &EnemyActions::ignoreCliffs)
      .Field("KnockdownTimeout", &EnemyActions::KnockdownTimeout)
      .Field("KnockdownUpForce", &EnemyActions::KnockdownUpForce)
      .Field("KnockbackForce", &EnemyActions::KnockbackForce)
      .Field("HitLayerMask", &EnemyActions::HitLayerMask)
      .Field("CollisionLayer", &EnemyActions::CollisionLayer)
      .Field("randomizeValues", &EnemyActions::randomizeValues)
      .Field("zSpreadMultiplier", &EnemyActions::zSpreadMultiplier)
      .Field("range", &EnemyActions::range)
      .Field("enemyTactic", &EnemyActions::enemyTactic)
      .Field("enemyState", &EnemyActions::enemyState)
      .Field("currentDirection", &EnemyActions::currentDirection)
      .Field("targetSpotted", &EnemyActions::targetSpotted)
      .Field("cliffSpotted", &EnemyActions::cliffSpotted)
      .Field("wallspotted", &EnemyActions::wallspotted)
      .Field("isGrounded", &EnemyActions::isGrounded)
      .Field("isDead", &EnemyActions::isDead)
      .Field("moveDirection", &EnemyActions::moveDirection)
      .Field("distance", &EnemyActions::distance)
      .Field("fixedVelocity", &EnemyActions::fixedVelocity)
      .Field("updateVelocity", &EnemyActions::updateVelocity)
      .Field("NoMovementStates", &EnemyActions::NoMovementStates)
      .Field("HitableStates", &EnemyActions::HitableStates)
      .Field("defendableStates", &EnemyActions::defendableStates)
      .Field("ZSpread", &EnemyActions::ZSpread)
      .Field("distanceToTarget", &EnemyActions::distanceToTarget)
      .Op("Ready", &EnemyActions::Ready)
      .Op("CheckForHit", &EnemyActions::CheckForHit)
      .Op("ATTACK", &EnemyActions::ATTACK)
      .Op("Defend", &EnemyActions::Defend)
      .Op("DestroyUnit", &EnemyActions::DestroyUnit)
      .Op("SetRandomValues", &EnemyActions::SetRandomValues);
}

bool EnemyActions::Has(const std::vector<UNITSTATE>& list, UNITSTATE s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

void EnemyActions::Awake() {
  if (pickARandomName) enemyName = GetRandomName();
}

void EnemyActions::OnStart() {
  Instance = this;
  if (!target) target = kl::GameObject::FindWithTag("Player");
  EnemyManager::getActiveEnemies();
  // Appends to the list on each call, so OnStart is meant to run once per enemy.
  if (canDefendDuringAttack) defendableStates.push_back(UNITSTATE::ATTACK);
  // Built afresh from the two flags, so a mask set through the described field does not survive
  // the start.
  HitLayerMask = {};
  HitLayerMask.Add(kl::Layers::NameToLayer("Player"));
  if (canHitEnemies) HitLayerMask.Add(kl::Layers::NameToLayer("Enemy"));
  if (canHitDestroyableObjects) HitLayerMask.Add(kl::Layers::NameToLayer("DestroyableObject"));
}

std::string EnemyActions::GetRandomName() {
  if (!enemyNamesList) {
    kl::Log::Info(
        "no list of names was found, please create 'EnemyNames.txt' that contains a list of "
        "enemy names and put it in the 'Resources' folder.");
    return "";
  }
  std::vector<std::string> lines;
  std::string line;
  for (char c : enemyNamesList->text) {
    // Either character ends a line, so "\r\n" leaves an empty entry between two names; the draw
    // below skips those.
    if (c == '\n' || c == '\r') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  // Keeps a last name that has no line break after it, and guarantees at least one entry for the
  // random index even when the text is empty.
  lines.push_back(std::move(line));
  // The limit on draws ends the search when the list holds nothing but empty lines.
  for (int i = 0; i < 100; ++i) {
    const std::string& pick = lines[kl::Random::Range(0, static_cast<int>(lines.size()))];
    if (!pick.empty()) return pick;
  }
  return "";
}

// Asks for a horizontal velocity along `v`, to be applied at the next physics step. The state is
// judged at the time of the call, so callers set enemyState first.
void EnemyActions::Move(kl::Vector3 v, float speed) {
  if (Has(NoMovementStates, enemyState)) {
    // In these states the vertical part is zeroed too, not just the walking.
    fixedVelocity = kl::Vector3::Zero();
  } else {
    float vy = rb ? rb->Velocity().y : 0.0f;
    // Vertical speed is carried over with one step of gravity added: at -1, with gravity -10 and a
    // step of 0.02, it becomes -1.2. Passing 0 instead would stop a falling enemy in the air.
    fixedVelocity = {v.x * speed, vy + kl::Physics::Gravity().y * kl::Time::FixedDeltaTime(),
                     v.z * speed};
  }
  updateVelocity = true;
}

// Sets all three components as given, without the state check and the gravity that Move applies.
void EnemyActions::SetVelocity(kl::Vector3 v) {
  fixedVelocity = v;
  updateVelocity = true;
}

// Applies a request once and clears it, so without a new one the body keeps moving under physics
// alone. When several requests arrive between two steps, the last one wins.
void EnemyActions::FixedUpdate() {
  if (!updateVelocity) return;
  if (rb) rb->SetVelocity(fixedVelocity);
  updateVelocity = false;
}

// Moves the unit by the distance its animated model has drifted from it, so that root motion
// carries the whole object and not just the picture.
void EnemyActions::OnAnimatorMove() {
  UnitAnimator* front = animator.Get();
  if (!front || !front->animator || !front->animator->applyRootMotion) return;
  kl::Vector3 offset = front->transform().LocalPosition();
  // The limit is a squared length, so drifts shorter than 0.00001 units are left to build up.
  if (offset.SqrMagnitude() < 1e-10f) return;
  transform().SetPosition(transform().Position() + offset * Facing(currentDirection));
  // Without this reset the same drift would be added again on the next call.
  front->transform().SetLocalPosition(kl::Vector3::Zero());
}

// Faces the target by x alone: an enemy at x 2 with the target at x 5 gets Left, and equal x
// counts as Left too. The front learns the direction at once, while the body turns by at most
// rotationSpeed times the frame time per call. AI and WalkTo both call this, so a walking frame
// can turn two such steps.
void EnemyActions::LookAtTarget(kl::GameObject* t) {
  if (!t) return;
  currentDirection =
      transform().Position().x <= t->transform().Position().x ? DIRECTION::Left : DIRECTION::Right;
  if (animator) animator->SetDirection(currentDirection);
  kl::Vector3 forward =
      kl::Vector3::RotateTowards(transform().Forward(), {0, 0, Facing(currentDirection)},
                                 rotationSpeed * kl::Time::DeltaTime(), 0);
  transform().SetRotation(kl::Quaternion::LookRotation(forward));
}

// Snaps to the direction with no turning limit; ATTACK uses it so that a blow does not start half
// turned.
void EnemyActions::TurnToDir(DIRECTION d) {
  transform().SetRotation(kl::Quaternion::LookRotation({0, 0, Facing(d)}));
}

// Keeps the target at about proximityRange, with a band in which the enemy stands still. With a
// range of 3 and a margin of 1 it approaches from 3 upward, backs off from 2 downward and stops in
// between. With a margin of 0 there is no such band, and at exactly 3 the approach is tried first.
void EnemyActions::WalkTo(float proximityRange, float movementMargin) {
  LookAtTarget(target);
  enemyState = UNITSTATE::WALK;
  if (!target) return;
  float zs = ZSpread;
  // An engaging enemy gives up negative lanes: a ZSpread of -2 becomes 0, and none exceeds the
  // attack range.
  if (enemyTactic == ENEMYTACTIC::ENGAGE) zs = kl::Clamp(zs, 0.0f, attackRangeDistance);
  kl::Vector3 own = transform().Position();
  kl::Vector3 aim = target->transform().Position();
  auto speedSquared = [this] { return rb ? rb->Velocity().SqrMagnitude() : 0.0f; };
  if (distance >= proximityRange) {
    // Aims at the lane `zs` below the target's z: with the target at z 4 and `zs` 1, an enemy at z
    // 3 has no depth left to cover. It must be set before the checks below, since both probes look
    // along moveDirection.
    moveDirection = {aim.x - own.x, 0, aim.z - (own.z + zs)};
    // The checks stop at the first failure, so cliffSpotted is refreshed only when the enemy is
    // grounded and sees no wall. A blocked approach falls through to the back-off test and, if
    // that does not apply, to standing still.
    if (IsGrounded() && !WallSpotted() && !PitfallSpotted()) {
      Move(moveDirection.Normalized(), walkSpeed);
      // Reads the body's present velocity, not the one just requested, which reaches the body only
      // in FixedUpdate. The value is the square of the speed: 2 units a second reports 4.
      if (animator) animator->SetAnimatorFloat("MovementSpeed", speedSquared());
      return;
    }
  }
  if (distance <= proximityRange - movementMargin) {
    // Backing off runs along x only, so the enemy keeps its depth while it retreats.
    moveDirection = {-(aim.x - own.x), 0, 0};
    if (IsGrounded() && !WallSpotted() && !PitfallSpotted()) {
      Move(moveDirection.Normalized(), walkBackwardSpeed);
      // The negative sign tells the controller that the enemy walks backward.
      if (animator) animator->SetAnimatorFloat("MovementSpeed", -speedSquared());
      return;
    }
  }
  Move(kl::Vector3::Zero(), 0);
  if (animator) animator->SetAnimatorFloat("MovementSpeed", 0);
}

bool EnemyActions::IsGrounded() {
  isGrounded = footing_.Beneath(capsule.Get());
  return isGrounded;
}

// Tests a sphere of the capsule's radius, placed lookaheadDistance along moveDirection from the
// capsule's centre.
bool EnemyActions::WallSpotted() {
  kl::CapsuleCollider* c = capsule.Get();
  float radius = c ? c->radius : 0.0f;
  kl::Vector3 centre = transform().Position() + (c ? c->center : kl::Vector3::Zero()) +
                       moveDirection.Normalized() * lookaheadDistance;
  const uint32_t layers = CollisionLayer.bits;
  // The key is made of the same values the probe uses, so anything added to the probe belongs in
  // the key as well.
  wallspotted =
      wallProbe_.Answer(ProbeMemo<5>::KeyOf(centre.x, centre.y, centre.z, radius, layers),
                        [&] { return kl::Physics::CheckSphere(centre, radius, CollisionLayer); });
  return wallspotted;
}

bool EnemyActions::PitfallSpotted() {
  const kl::CapsuleCollider* c = capsule.Get();
  if (ignoreCliffs || footing_.IsProp(c)) {
    // Cleared and not left as it was, because AI does not attack while cliffSpotted is set.
    cliffSpotted = false;
    return false;
  }
  float radius = c ? c->radius : 0.0f;
  // Only the x part counts: a move purely in depth gives 0 and probes straight below the enemy,
  // while a move along +x with radius 0.5 and lookahead 1 probes 1.5 ahead.
  float n = moveDirection.Normalized().x;
  kl::Vector3 origin = transform().Position() + kl::Vector3(0, 0.3f, 0) +
                       kl::Vector3(n * (radius + lookaheadDistance), 0, 0);
  const uint32_t layers = CollisionLayer.bits;
  // The ray starts 0.3 above the enemy's position and is 1 long, so it finds ground down to 0.7
  // below; finding none means a cliff.
  cliffSpotted = !pitProbe_.Answer(ProbeMemo<4>::KeyOf(origin.x, origin.y, origin.z, layers), [&] {
    return kl::Physics::Raycast(origin, kl::Vector3::Down(), 1.0f, CollisionLayer);
  });
  return cliffSpotted;
}

// Starts one attack: stops, faces the target, picks a blow and triggers its animation. The hit
// itself is left to CheckForHit.
void EnemyActions::ATTACK() {
  if (target) {
    auto* movement = target->GetComponent<PlayerMovement>();
    // Leaves lastAttackTime alone, so the attack is tried again on the next frame instead of after
    // a full interval.
    if (movement && movement->jumpInProgress && !AttackPlayerAirborne) return;
  }
  if (AttackList.empty()) {
    kl::Log::Error("EnemyActions: no attack in the attack list of " + gameObject().Name());
    // Restarting the timer limits this error to one line per attackInterval; otherwise it would be
    // logged every frame in reach.
    lastAttackTime = kl::Time::GameTime();
    return;
  }
  enemyState = UNITSTATE::ATTACK;
  Move(kl::Vector3::Zero(), 0);
  LookAtTarget(target);
  TurnToDir(currentDirection);
  int count = static_cast<int>(AttackList.size());
  if (PickRandomAttack) AttackCounter = kl::Random::Range(0, count);
  // The counter is a described field and the list can differ in length, so a value outside the
  // list starts over at the first attack.
  if (AttackCounter < 0 || AttackCounter >= count) AttackCounter = 0;
  lastAttack = AttackList[static_cast<size_t>(AttackCounter)];
  // The inflictor lets the struck object see who hit it; BreakableObject turns its remains by it.
  lastAttack.inflictor = &gameObject();
  if (animator) animator->SetAnimatorTrigger(lastAttack.animTrigger);
  // Moves on for the next attack: a list of three runs 0, 1, 2, 0.
  if (!PickRandomAttack) AttackCounter = (AttackCounter + 1) % count;
  lastAttackTime = kl::Time::GameTime();
  // Ends the attack. Until then the state stays ATTACK, which is not among the default
  // ActiveAIStates, so no new decision cuts the blow short.
  Invoke("Ready", lastAttack.duration);
}

// Strikes everything damageable in a box in front of the enemy. It works from lastAttack, so
// ATTACK has to come first.
void EnemyActions::CheckForHit() {
  kl::Vector3 centre = transform().Position() + kl::Vector3(0, lastAttack.collHeight, 0) +
                       kl::Vector3(lastAttack.collDistance * Facing(currentDirection), 0, 0);
  // These are half sizes: a CollSize of 2 and a hitZRange of 1 make a box 2 wide, 2 high and 1
  // deep.
  kl::Vector3 half(lastAttack.CollSize / 2, lastAttack.CollSize / 2, hitZRange / 2);
  for (kl::Collider* c :
       kl::Physics::OverlapBox(centre, half, kl::Quaternion::Identity(), HitLayerMask)) {
    kl::GameObject& other = c->gameObject();
    // With canHitEnemies set, the mask includes the Enemy layer and the box may touch the
    // attacker's own collider.
    if (&other == &gameObject()) continue;
    if (IDamagable<DamageObject>* d = DamagableOn(other)) d->Hit(lastAttack);
  }
}

void EnemyActions::Ready() {
  // Set before Move, which then judges IDLE and not the state being left.
  enemyState = UNITSTATE::IDLE;
  if (animator) {
    animator->SetAnimatorTrigger("Idle");
    animator->SetAnimatorFloat("MovementSpeed", 0);
  }
  Move(kl::Vector3::Zero(), 0);
}

void EnemyActions::SetRandomValues() {
  walkSpeed *= kl::Random::Range(0.8f, 1.2f);
  walkBackwardSpeed *= kl::Random::Range(0.8f, 1.2f);
  attackInterval *= kl::Random::Range(0.7f, 1.5f);
  KnockdownTimeout *= kl::Random::Range(0.7f, 1.5f);
  KnockdownUpForce *= kl::Random::Range(0.8f, 1.2f);
  KnockbackForce *= kl::Random::Range(0.7f, 1.5f);
}

// Only tells the listeners; the object itself is not removed here.
void EnemyActions::DestroyUnit() {
  if (OnUnitDestroy->HasListeners()) OnUnitDestroy->Raise(&gameObject());
}
