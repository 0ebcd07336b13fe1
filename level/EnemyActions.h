#pragma once
// An enemy's body: moving, turning, sensing ground, walls and pits ahead, attacking with its
// list of attack records, checking what an attack touches, reacting to hits and announcing its
// death. The decision layer (EnemyAI) derives from it.
//
// Axes: x runs along the street, y is up, z is depth (the lanes). currentDirection is +1 when
// the enemy faces increasing x, -1 when it faces decreasing x.
#include <memory>
#include <string>
#include <vector>

#include "core/DamageObject.h"
#include "core/Ground.h"
#include "core/HealthSystem.h"
#include "core/IAnimatedUnit.h"
#include "core/ProbeMemo.h"
#include "core/UnitEnums.h"
#include "level/ENEMYTACTIC.h"
#include "platform/asset.h"
#include "platform/component.h"
#include "platform/layers.h"
#include "platform/statics.h"

class UnitAnimator;
namespace kl {
class Rigidbody;
class CapsuleCollider;
}  // namespace kl

class EnemyActions : public kl::Component, public IDamagable<DamageObject>, public IAnimatedUnit {
  KL_TYPE(EnemyActions)

  kl::Ref<kl::GameObject> target;         ///< whom it fights; the object tagged "Player" if unset
  kl::Ref<UnitAnimator> animator;         ///< the unit's animation front
  kl::Ref<kl::GameObject> GFX;            ///< the graphics child
  kl::Ref<kl::Rigidbody> rb;              ///< its rigid body
  kl::Ref<kl::CapsuleCollider> capsule;   ///< its collider (radius used for spacing and probes)
  std::vector<DamageObject> AttackList;   ///< its attacks (at least one)
  bool PickRandomAttack = false;          ///< pick a random attack instead of cycling
  float hitZRange = 2.0f;                 ///< depth of its hit box and attack reach in z (units)
  float defendChance = 0;                 ///< percent chance to block a blockable hit
  float hitRecoveryTime = 0.4f;           ///< seconds from a flinch back to ready
  float standUpTime = 1.1f;               ///< seconds from standing up back to ready
  float defendTime = 0.4f;                ///< seconds a block lasts: its animation's length
  bool canDefendDuringAttack = false;     ///< it may also block while attacking
  bool AttackPlayerAirborne = false;      ///< it may attack a hero in mid-jump
  DamageObject lastAttack;                ///< the attack used for the current hit check
  int AttackCounter = 0;                  ///< index into AttackList
  bool canHitEnemies = false;             ///< its attacks also hit other enemies
  bool canHitDestroyableObjects = false;  ///< its attacks also hit breakable objects
  float lastAttackTime = 0;               ///< game time it last attacked or was last hit
  bool pickARandomName = false;           ///< draw enemyName from enemyNamesList at start
  std::shared_ptr<kl::TextAsset> enemyNamesList;  ///< one name per line
  std::string enemyName;                          ///< shown on the enemy health bar
  float attackRangeDistance = 1.4f;               ///< distance bands (units)
  float closeRangeDistance = 2.0f;
  float midRangeDistance = 3.0f;
  float farRangeDistance = 4.5f;
  float RangeMarging = 1.0f;       ///< dead band of the keep-distance walks (units)
  float walkSpeed = 1.95f;         ///< forward walking speed (units/s)
  float walkBackwardSpeed = 1.2f;  ///< backing-off speed (units/s)
  float sightDistance = 10.0f;     ///< distance at which it notices the hero (units)
  float attackInterval = 1.2f;     ///< minimum seconds between attacks
  float rotationSpeed = 15;        ///< turning speed of LookAtTarget (radians/s)
  float lookaheadDistance = 0;     ///< how far ahead the wall and pit probes look (units)
  bool ignoreCliffs = false;       ///< skip the pit probe
  float KnockdownTimeout = 0;      ///< seconds lying on the ground before standing up
  float KnockdownUpForce = 5.0f;   ///< upward launch speed of a knockdown (units/s)
  float KnockbackForce = 4.0f;     ///< backward speed of a knockdown and a flinch push (units/s)
  kl::LayerMask HitLayerMask;      ///< layers its attacks hit (built at start)
  kl::LayerMask CollisionLayer;    ///< layers counted as walls and as the floor of pits
  bool randomizeValues = true;     ///< randomise speeds and timings at start
  float zSpreadMultiplier = 2.0f;  ///< lane spacing factor
  RANGE range = RANGE::ATTACKRANGE;
  ENEMYTACTIC enemyTactic = ENEMYTACTIC::ENGAGE;
  UNITSTATE enemyState = UNITSTATE::IDLE;
  DIRECTION currentDirection = DIRECTION::None;
  bool targetSpotted = false;
  bool cliffSpotted = false;
  bool wallspotted = false;
  bool isGrounded = false;
  bool isDead = false;
  kl::Vector3 moveDirection;    ///< direction of the planned walk, used by the probes
  float distance = 0;           ///< straight-line distance to the target (units)
  kl::Vector3 fixedVelocity;    ///< velocity to apply at the next physics step
  bool updateVelocity = false;  ///< fixedVelocity is pending
  std::vector<UNITSTATE> NoMovementStates{UNITSTATE::DEATH,
                                          UNITSTATE::ATTACK,
                                          UNITSTATE::DEFEND,
                                          UNITSTATE::GROUNDHIT,
                                          UNITSTATE::HIT,
                                          UNITSTATE::IDLE,
                                          UNITSTATE::KNOCKDOWNGROUNDED,
                                          UNITSTATE::STANDUP};
  std::vector<UNITSTATE> HitableStates{
      UNITSTATE::ATTACK,  UNITSTATE::DEFEND, UNITSTATE::HIT,
      UNITSTATE::IDLE,    UNITSTATE::KICK,   UNITSTATE::PUNCH,
      UNITSTATE::STANDUP, UNITSTATE::WALK,   UNITSTATE::KNOCKDOWNGROUNDED};
  std::vector<UNITSTATE> defendableStates{UNITSTATE::IDLE, UNITSTATE::WALK, UNITSTATE::DEFEND};
  float ZSpread = 0;             ///< lane offset in z (units)
  kl::Vector3 distanceToTarget;  ///< target position - own position

  // The enemy that started last.
  static inline kl::Static<kl::Ref<EnemyActions>> Instance;
  // Raised once when an enemy dies, with its object.
  static inline kl::Static<UnitEventHandler> OnUnitDestroy;

  // The random name is drawn when the enemy is created, before any component first runs: the
  // health component announces the starting health in its own first run, and the enemy bar
  // that shows it names the enemy.
  void Awake() override;
  // Shared start-up, run by EnemyAI when it first runs.
  void OnStart();
  // A random non-empty line of enemyNamesList, or "" (logged when the list is missing).
  std::string GetRandomName();
  // Plans walking along `v` at `speed` (stops instead in the no-movement states).
  void Move(kl::Vector3 v, float speed);
  void SetVelocity(kl::Vector3 v);
  // Faces the target's side and turns towards it at rotationSpeed.
  void LookAtTarget(kl::GameObject* t);
  // Faces (0, 0, d) at once.
  void TurnToDir(DIRECTION d);
  // Walks to distance p from the target with dead band m.
  void WalkTo(float proximityRange, float movementMargin);
  // Stands on the street or a prop (Ground::Beneath).
  bool IsGrounded();
  bool WallSpotted();
  // No floor of CollisionLayer ahead; never while standing on a prop, which it steps off.
  bool PitfallSpotted();
  void ATTACK();
  // At an attack's impact frame: hits what lastAttack's box touches.
  void CheckForHit() override;
  void Ready() override;
  UNITSTATE State() const override { return enemyState; }
  void SetRandomValues();
  void DestroyUnit();

  // Hit reactions.
  void Hit(DamageObject d) override;
  void Defend();
  static void ShowHitEffectAtPosition(kl::Vector3 pos);
  kl::Routine KnockDownSequence(kl::GameObject* inflictor);
  kl::Routine GroundHit();

  void FixedUpdate() override;
  void OnAnimatorMove() override;

  static void Describe(kl::TypeBuilder<EnemyActions>& t);

 protected:
  // The probes' last answers: the walks ask them every frame, the simulation moves at each fixed
  // step.
  Ground::Footing footing_;
  ProbeMemo<5> wallProbe_;
  ProbeMemo<4> pitProbe_;

  // A facing as a sign along x (+1, -1; 0 for none).
  static float Facing(DIRECTION d) { return static_cast<float>(static_cast<int>(d)); }
  // Whether `list` holds `s`.
  static bool Has(const std::vector<UNITSTATE>& list, UNITSTATE s);
};
