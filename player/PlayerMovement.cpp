/*
 * Turns input events into a wanted velocity, a facing and jumps for the hero. Walking and air
 * control only store fixedVelocity and set updateVelocity; FixedUpdate hands the stored velocity
 * to the body and clears the flag. DoJump runs alongside as a routine, using jumpInProgress to
 * send input to the airborne path and reading the isGrounded flag that FixedUpdate refreshes. The
 * unit's state gates movement: in one outside MovementStates, input moves nothing and a stored
 * velocity waits.
 */
#include "player/PlayerMovement.h"

#include <algorithm>

#include "core/FlightWait.h"
#include "core/Ground.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/time.h"
#include "player/UnitAnimator.h"
#include "player/audio/GlobalAudioPlayer.h"
#include "player/input/InputManager.h"

KL_REGISTER(PlayerMovement);

void PlayerMovement::Describe(kl::TypeBuilder<PlayerMovement>& t) {
  t.Field("animator", &PlayerMovement::animator)
      .Field("rb", &PlayerMovement::rb)
      .Field("playerState", &PlayerMovement::playerState)
      .Field("capsule", &PlayerMovement::capsule)
      .Field("walkSpeed", &PlayerMovement::walkSpeed)
      .Field("ZSpeed", &PlayerMovement::ZSpeed)
      .Field("JumpForce", &PlayerMovement::JumpForce)
      .Field("AllowDepthJumping", &PlayerMovement::AllowDepthJumping)
      .Field("AirAcceleration", &PlayerMovement::AirAcceleration)
      .Field("AirMaxSpeed", &PlayerMovement::AirMaxSpeed)
      .Field("rotationSpeed", &PlayerMovement::rotationSpeed)
      .Field("jumpRotationSpeed", &PlayerMovement::jumpRotationSpeed)
      .Field("lookAheadDistance", &PlayerMovement::lookAheadDistance)
      .Field("landRecoveryTime", &PlayerMovement::landRecoveryTime)
      .Field("CollisionLayer", &PlayerMovement::CollisionLayer)
      .Field("jumpUpVoice", &PlayerMovement::jumpUpVoice)
      .Field("jumpLandVoice", &PlayerMovement::jumpLandVoice)
      .Field("currentDirection", &PlayerMovement::currentDirection)
      .Field("inputDirection", &PlayerMovement::inputDirection)
      .Field("jumpInProgress", &PlayerMovement::jumpInProgress)
      .Field("isGrounded", &PlayerMovement::isGrounded)
      .Field("isDead", &PlayerMovement::isDead)
      .Field("fixedVelocity", &PlayerMovement::fixedVelocity)
      .Field("updateVelocity", &PlayerMovement::updateVelocity)
      .Field("MovementStates", &PlayerMovement::MovementStates)
      .Op("SetVelocity", &PlayerMovement::SetVelocity)
      .Op("SetDirection", &PlayerMovement::SetDirection)
      .Op("setPlayerState", &PlayerMovement::setPlayerState)
      .Op("CancelJump", &PlayerMovement::CancelJump)
      .Op("updateDirection", &PlayerMovement::updateDirection)
      .Op("Death", &PlayerMovement::Death);
}

void PlayerMovement::OnEnable() {
  InputManager::onInputEvent->Subscribe(this, &PlayerMovement::InputEvent);
  InputManager::onCombatInputEvent->Subscribe(this, &PlayerMovement::InputEventAction);
}

void PlayerMovement::OnDisable() {
  InputManager::onInputEvent->Unsubscribe(this, &PlayerMovement::InputEvent);
  InputManager::onCombatInputEvent->Unsubscribe(this, &PlayerMovement::InputEventAction);
}

void PlayerMovement::Start() {
  if (!animator) animator = GetComponentInChildren<UnitAnimator>();
  if (!rb) rb = GetComponent<kl::Rigidbody>();
  if (!playerState) playerState = GetComponent<UnitState>();
  if (!capsule) capsule = GetComponent<kl::CapsuleCollider>();
  const std::string& name = gameObject().Name();
  if (!animator) kl::Log::Error("No animator found inside " + name);
  if (!rb) kl::Log::Error("No Rigidbody component found on " + name);
  if (!playerState) kl::Log::Error("No UnitState component found on " + name);
  if (!capsule) kl::Log::Error("No Capsule Collider found on " + name);
}

UNITSTATE PlayerMovement::State() const {
  UnitState* s = playerState.Get();
  return s ? s->currentState : UNITSTATE::IDLE;
}

bool PlayerMovement::InMovementState() const {
  return std::find(MovementStates.begin(), MovementStates.end(), State()) != MovementStates.end();
}

void PlayerMovement::FixedUpdate() {
  isGrounded = IsGrounded();
  if (UnitAnimator* a = animator.Get()) {
    float vy = rb ? rb->Velocity().y : 0.0f;
    a->SetAnimatorBool("isGrounded", isGrounded);
    a->SetAnimatorBool("Falling", !isGrounded && vy < 0.1f && State() != UNITSTATE::KNOCKDOWN);
    a->currentDirection = currentDirection;
  }
  // Outside a movement state the request is kept, not dropped: the flag stays set and the latest
  // stored velocity is applied on the first step back in such a state.
  if (updateVelocity && InMovementState()) {
    if (rb) rb->SetVelocity(fixedVelocity);
    updateVelocity = false;
  }
}

void PlayerMovement::SetVelocity(kl::Vector3 velocity) {
  fixedVelocity = velocity;
  updateVelocity = true;
}

bool PlayerMovement::IsGrounded() {
  return isGrounded = footing_.Beneath(capsule.Get());
}

// The body's velocity is replaced whole, so callers must pass the vertical part on or the hero
// would hang in the air. One step of gravity is added: with gravity -9.81 and a 0.02 s step, -1
// becomes about -1.196.
float PlayerMovement::FallSpeed() const {
  float vy = rb ? rb->Velocity().y : 0.0f;
  return vy + kl::Physics::Gravity().y * kl::Time::FixedDeltaTime();
}

void PlayerMovement::InputEvent(kl::Vector2 dir) {
  inputDirection = dir;
  if (!InMovementState() || isDead) return;
  if (jumpInProgress) {
    AirborneMove(dir);
  } else {
    GroundedMove(dir);
  }
}

void PlayerMovement::GroundedMove(kl::Vector2 dir) {
  // Input is ignored during landing recovery, so the zero velocity DoJump asked for is not
  // replaced by a walk.
  if (State() == UNITSTATE::LAND) return;
  float vFall = FallSpeed();
  // The view test stops the hero leaving the view; one knocked out past its edge (held there by
  // the arena limit) may still walk back towards the camera.
  bool inView = PlayerInsideCamViewArea() || HeadsBackIntoView(dir);
  UNITSTATE next = UNITSTATE::IDLE;
  if (rb && dir.SqrMagnitude() > 0 && !WallInFront() && inView) {
    // Input axes run against the world axes: full right input (1, 0) at walkSpeed 3 gives x = -3.
    fixedVelocity = kl::Vector3(dir.x * -walkSpeed, vFall, dir.y * -ZSpeed);
    next = UNITSTATE::WALK;
  } else {
    fixedVelocity = kl::Vector3(0, vFall, 0);
  }
  updateVelocity = true;
  setPlayerState(next);
  if (!inView && dir.y != 0) {
    kl::Vector3 p = transform().Position();
    kl::Camera* cam = kl::Camera::Main();
    kl::Vector3 c = cam ? cam->transform().Position() : p;
    // Out of view, vertical input scales the offset from the camera instead. With the hero 4 units
    // from it in x and 6 in z, dir.y = -0.5 gives (-2, vFall, -3), back towards the camera.
    fixedVelocity = kl::Vector3(dir.y * (p.x - c.x), vFall, dir.y * (p.z - c.z));
    updateVelocity = true;
  }
  // Facing follows input even when the step was refused. The view test shifts its box by the
  // facing, so turning round is what lets the hero walk away from the edge of the view.
  if (dir.x > 0) currentDirection = DIRECTION::Right;
  if (dir.x < 0) currentDirection = DIRECTION::Left;
  if (UnitAnimator* a = animator.Get()) {
    a->SetAnimatorFloat("MovementSpeed", rb ? rb->Velocity().Magnitude() : 0.0f);
  }
  LookToDir(currentDirection);
}

bool PlayerMovement::HeadsBackIntoView(kl::Vector2 dir) const {
  kl::Camera* cam = kl::Camera::Main();
  if (!cam) return false;
  float towardsCamera = cam->transform().Position().x - transform().Position().x;
  return towardsCamera * -dir.x > 0;  // input x moves the hero along world -x
}

void PlayerMovement::AirborneMove(kl::Vector2 dir) {
  float vFall = FallSpeed();
  if (WallInFront() || !PlayerInsideCamViewArea()) {
    // A velocity already waiting, such as the take-off speed, is left alone; otherwise sideways
    // motion stops and the fall goes on.
    if (!updateVelocity) SetVelocity(kl::Vector3(0, vFall, 0));
    return;
  }
  // Rounding makes weak input neutral: dir.x = 0.3 gives 0, which adds no speed, while 0.8 gives
  // -1.
  int n = kl::RoundHalfEven(-dir.x);
  if (dir.x != 0) {
    LookToDir(static_cast<DIRECTION>(n));
  } else {
    LookToDir(currentDirection);
  }
  float s = static_cast<float>(kl::Clamp(n, -1, 1));
  float vx = rb ? rb->Velocity().x : 0.0f;
  // With the defaults and a 0.02 s step each event adds 3 * 0.02 * 3 = 0.18 units/s, up to 3
  // either way.
  vx = kl::Clamp(vx + s * AirMaxSpeed * kl::Time::FixedDeltaTime() * AirAcceleration, -AirMaxSpeed,
                 AirMaxSpeed);
  if (updateVelocity) return;
  SetVelocity(kl::Vector3(vx, vFall, AllowDepthJumping ? -dir.y * ZSpeed : 0.0f));
}

// Turns by at most rate times the frame time per call, so a full turn needs repeated calls: half a
// circle at 15 radians/s takes about 0.21 s. Directions other than Left and Right are ignored and
// leave currentDirection unchanged.
void PlayerMovement::LookToDir(DIRECTION dir) {
  if (dir != DIRECTION::Left && dir != DIRECTION::Right) return;
  float rate = IsGrounded() ? rotationSpeed : jumpRotationSpeed;
  kl::Vector3 target(0, 0, -static_cast<float>(dir));
  kl::Vector3 forward =
      kl::Vector3::RotateTowards(transform().Forward(), target, rate * kl::Time::DeltaTime(), 0);
  transform().SetRotation(kl::Quaternion::LookRotation(forward));
  currentDirection = dir;
}

void PlayerMovement::SetDirection(DIRECTION dir) {
  currentDirection = dir;
  LookToDir(dir);
}

void PlayerMovement::setPlayerState(UNITSTATE state) {
  if (UnitState* s = playerState.Get()) {
    s->SetState(state);
  } else {
    kl::Log::Info("no playerState found on this gameObject: " + gameObject().Name());
  }
}

void PlayerMovement::CancelJump() {
  jumpInProgress = false;
  StopAllRoutines();
}

void PlayerMovement::Death() {
  isDead = true;
  fixedVelocity = kl::Vector3::Zero();
  updateVelocity = true;
}

bool PlayerMovement::WallInFront() {
  kl::CapsuleCollider* c = capsule.Get();
  if (!c) return false;
  float r = c->radius;
  // The sphere's lowest point is 0.1 above the object's origin, which keeps a floor at that height
  // from counting as a wall: radius 0.5 puts the centre at 0.6.
  kl::Vector3 centre = transform().Position() + kl::Vector3(0, r + 0.1f, 0) +
                       kl::Vector3(-inputDirection.x, 0, -inputDirection.y) * lookAheadDistance;
  for (kl::Collider* hit : kl::Physics::OverlapSphere(centre, r, CollisionLayer)) {
    if (CollisionLayer.Contains(hit->gameObject().Layer())) return true;
  }
  return false;
}

bool PlayerMovement::PlayerInsideCamViewArea() {
  kl::Camera* cam = kl::Camera::Main();
  if (!cam) return true;
  frustrumPlanes = kl::GeometryUtility::CalculateFrustumPlanes(*cam);
  float r = capsule ? capsule->radius : 0.5f;
  kl::Bounds box{transform().Position() + kl::Vector3(static_cast<float>(currentDirection), 0, 0),
                 kl::Vector3(r, r, r) / 2};
  return kl::GeometryUtility::TestPlanesAABB(frustrumPlanes, box);
}

void PlayerMovement::InputEventAction(INPUTACTION action) {
  if (!InMovementState() || action != INPUTACTION::JUMP || isDead) return;
  if (State() == UNITSTATE::JUMPING || !IsGrounded()) return;
  // A jump may begin during the previous one's landing recovery; that routine must go first so two
  // never run together.
  StopAllRoutines();
  StartRoutine(DoJump());
}

kl::Routine PlayerMovement::DoJump() {
  jumpInProgress = true;
  setPlayerState(UNITSTATE::JUMPING);
  UnitAnimator* a = animator.Get();
  if (a) {
    a->SetAnimatorBool("JumpInProgress", true);
    a->SetAnimatorTrigger("JumpUp");
    a->ShowDustEffectJump();
  }
  GlobalAudioPlayer::PlaySFXAtPosition(jumpUpVoice, transform().Position());
  co_await kl::NextFixedStep{};
  FlightWait takeOff(gameObject(), "the jump to leave the ground");
  while (takeOff.Continue(isGrounded)) {
    // Asked again on each step until FixedUpdate reports the feet off the ground, since other
    // callers may overwrite the stored velocity and the landing wait would end at once while still
    // grounded.
    SetVelocity(kl::Vector3(0, JumpForce, 0));
    co_await kl::NextFixedStep{};
  }
  FlightWait landing(gameObject(), "the jump to land");
  while (landing.Continue(!isGrounded))
    co_await kl::NextFixedStep{};
  setPlayerState(UNITSTATE::LAND);
  SetVelocity(kl::Vector3::Zero());
  if ((a = animator.Get())) {
    a->SetAnimatorFloat("MovementSpeed", 0);
    a->SetAnimatorBool("JumpInProgress", false);
    a->SetAnimatorBool("JumpKickActive", false);
    a->ShowDustEffectLand();
  }
  GlobalAudioPlayer::PlaySFX("FootStep");
  GlobalAudioPlayer::PlaySFXAtPosition(jumpLandVoice, transform().Position());
  // Cleared before the recovery, so input takes the grounded path, which ignores it while in LAND.
  jumpInProgress = false;
  if (State() == UNITSTATE::LAND) {
    co_await kl::Seconds{landRecoveryTime};
    // A hit or a new action may have changed the state during the wait; only an untouched LAND
    // returns to IDLE.
    if (State() == UNITSTATE::LAND) setPlayerState(UNITSTATE::IDLE);
  }
}
