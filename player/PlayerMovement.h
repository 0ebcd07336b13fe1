#pragma once
// The hero's walking on the 2.5D floor (left/right along X, in/out of the screen along Z),
// facing left or right, and jumping. Frame code stores a desired velocity that the next physics
// step applies, and only while the hero is in one of `MovementStates`.
#include <array>
#include <string>
#include <vector>

#include "core/Ground.h"
#include "core/UnitEnums.h"
#include "core/UnitState.h"
#include "platform/component.h"
#include "platform/layers.h"
#include "platform/physics.h"

class UnitAnimator;

class PlayerMovement : public kl::Component {
  KL_TYPE(PlayerMovement)

  kl::Ref<UnitAnimator> animator;  ///< found in the children at start if unset
  kl::Ref<kl::Rigidbody> rb;
  kl::Ref<UnitState> playerState;
  kl::Ref<kl::CapsuleCollider> capsule;
  float walkSpeed = 3.0f;           ///< units/s along X per unit of horizontal input
  float ZSpeed = 1.5f;              ///< units/s along Z per unit of vertical input
  float JumpForce = 8.0f;           ///< upward speed at take-off, units/s
  bool AllowDepthJumping = false;   ///< Z movement while airborne
  float AirAcceleration = 3.0f;     ///< air-control gain
  float AirMaxSpeed = 3.0f;         ///< cap on X speed while airborne, units/s
  float rotationSpeed = 15.0f;      ///< turning rate on the ground, radians/s
  float jumpRotationSpeed = 30.0f;  ///< turning rate in the air, radians/s
  float lookAheadDistance = 0.2f;   ///< how far ahead the wall probe looks, units
  float landRecoveryTime = 0.1f;    ///< seconds spent in LAND after touching down
  kl::LayerMask CollisionLayer;     ///< layers that count as walls (ground: core/Ground.h)
  std::string jumpUpVoice;          ///< sound at take-off; empty = none
  std::string jumpLandVoice;        ///< sound at landing; empty = none
  DIRECTION currentDirection = DIRECTION::None;
  kl::Vector2 inputDirection;
  bool jumpInProgress = false;
  bool isGrounded = false;
  bool isDead = false;
  kl::Vector3 fixedVelocity;
  bool updateVelocity = false;
  std::array<kl::Plane, 6> frustrumPlanes{};
  std::vector<UNITSTATE> MovementStates{UNITSTATE::IDLE, UNITSTATE::WALK, UNITSTATE::JUMPING,
                                        UNITSTATE::JUMPKICK, UNITSTATE::LAND};

  void InputEvent(kl::Vector2 dir);
  void InputEventAction(INPUTACTION action);
  void SetVelocity(kl::Vector3 velocity);
  // Stands on the street or a prop (Ground::Beneath).
  bool IsGrounded();
  void LookToDir(DIRECTION dir);
  void updateDirection() { LookToDir(currentDirection); }
  void SetDirection(DIRECTION dir);
  DIRECTION getCurrentDirection() const { return currentDirection; }
  void setPlayerState(UNITSTATE state);
  // Ends a jump in progress (stops the jump routine).
  void CancelJump();
  void Death();
  bool WallInFront();
  bool PlayerInsideCamViewArea();
  // Whether input `dir` walks the hero along x towards the main camera (false without one).
  bool HeadsBackIntoView(kl::Vector2 dir) const;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;

  static void Describe(kl::TypeBuilder<PlayerMovement>& t);

 private:
  UNITSTATE State() const;
  bool InMovementState() const;
  float FallSpeed() const;
  void GroundedMove(kl::Vector2 dir);
  void AirborneMove(kl::Vector2 dir);
  kl::Routine DoJump();

  Ground::Footing footing_;
};
