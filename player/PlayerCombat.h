#pragma once
// The hero's attacks and the receiving side of enemy attacks: punch and kick chains, the jump
// kick, ground attacks, the combo special and the six special moves, weapons and pick-ups, the
// guard; being hit, blocking, staggering, knockdown, death and the game-over flow.
#include <memory>
#include <string>
#include <vector>

#include "core/DamageObject.h"
#include "core/Ground.h"
#include "core/IAnimatedUnit.h"
#include "core/UnitEnums.h"
#include "core/UnitState.h"
#include "platform/component.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "player/Weapon.h"

class InputManager;
class UnitAnimator;

class PlayerCombat : public kl::Component, public IDamagable<DamageObject>, public IAnimatedUnit {
  KL_TYPE(PlayerCombat)

  // Attacking.
  kl::Ref<kl::GameObject> weaponBone;  ///< hand bone where weapons and projectiles attach
  kl::Ref<UnitAnimator> animator;
  kl::Ref<UnitState> playerState;
  kl::Ref<kl::Rigidbody> rb;
  float countdownTime = 0;                        ///< seconds left of the combo special's cooldown
  static constexpr float kComboCooldown = 20.0f;  ///< s the combo special cools down
  float hitZRange = 2.0f;                         ///< depth of every hit box, units
  int attackNum = -1;  ///< index of the current attack in the active combo list
  std::vector<DamageObject> PunchCombo;
  std::vector<DamageObject> KickCombo;
  DamageObject ComboHit;
  DamageObject BUYANIMATION1, BUYANIMATION2, BUYANIMATION3, BUYANIMATION4, BUYANIMATION5,
      BUYANIMATION6;
  DamageObject JumpKickData;
  DamageObject GroundPunchData;
  DamageObject GroundKickData;
  DamageObject lastAttack;
  bool comboContinueOnHit = true;
  bool resetComboChainOnChangeCombo = false;
  bool canTurnWhileDefending = false;
  float GroundAttackDistance = 1.5f;  ///< reach of ground attacks, units
  DIRECTION currentDirection = DIRECTION::None;
  kl::Ref<kl::GameObject> itemInRange;
  std::shared_ptr<Weapon> currentWeapon;  ///< the weapon in hand; empty when none
  bool continuePunchCombo = false;
  bool continueKickCombo = false;
  float lastAttackTime = 0;
  bool targetHit = false;
  bool isDead = false;
  int EnemyLayer = -1;
  int DestroyableObjectLayer = -1;
  int EnvironmentLayer = -1;
  kl::LayerMask HitLayerMask;
  bool isGrounded = false;
  kl::Vector3 fixedVelocity;
  bool updateVelocity = false;
  kl::Ref<InputManager> inputManager;
  INPUTACTION lastAttackInput = INPUTACTION::NONE;
  DIRECTION lastAttackDirection = DIRECTION::None;
  std::vector<UNITSTATE> AttackStates{
      UNITSTATE::IDLE,          UNITSTATE::WALK,          UNITSTATE::JUMPING,
      UNITSTATE::PUNCH,         UNITSTATE::COMBOHIT,      UNITSTATE::KICK,
      UNITSTATE::DEFEND,        UNITSTATE::BUYANIMATION1, UNITSTATE::BUYANIMATION2,
      UNITSTATE::BUYANIMATION3, UNITSTATE::BUYANIMATION4, UNITSTATE::BUYANIMATION5,
      UNITSTATE::BUYANIMATION6};
  std::vector<UNITSTATE> DefendStates{UNITSTATE::IDLE, UNITSTATE::DEFEND, UNITSTATE::WALK};

  // Being hit.
  bool blockAttacksFromBehind = false;
  bool invulnerableDuringJump = false;
  float hitRecoveryTime = 0.4f;    ///< seconds of stagger before Ready
  float hitThreshold = 0.2f;       ///< seconds after a taken hit in which hits are ignored
  float hitKnockBackForce = 1.5f;  ///< push when a hit is blocked, units/s
  int knockdownHitCount = 3;       ///< taken hits in a row that knock down
  float KnockdownTimeout = 0;      ///< seconds lying down before standing up
  float KnockdownUpForce = 5.0f;   ///< upward launch speed, units/s
  float KnockbackForce = 4.0f;     ///< horizontal launch speed, units/s
  float KnockdownStandUpTime = 0.8f;
  std::string knockdownVoiceSFX, hitVoiceSFX, DeathVoiceSFX, defenceHitSFX;
  int hitKnockDownCount = 0;
  int hitKnockDownResetTime = 2;  ///< seconds; a longer gap restarts the run of hits
  float LastHitTime = 0;
  std::vector<UNITSTATE> HitableStates{
      UNITSTATE::DEFEND,        UNITSTATE::HIT,           UNITSTATE::IDLE,
      UNITSTATE::LAND,          UNITSTATE::PUNCH,         UNITSTATE::KICK,
      UNITSTATE::COMBOHIT,      UNITSTATE::BUYANIMATION1, UNITSTATE::BUYANIMATION2,
      UNITSTATE::BUYANIMATION3, UNITSTATE::BUYANIMATION4, UNITSTATE::BUYANIMATION5,
      UNITSTATE::BUYANIMATION6, UNITSTATE::THROW,         UNITSTATE::WALK,
      UNITSTATE::GROUNDKICK,    UNITSTATE::GROUNDPUNCH};

  void CombatInputEvent(INPUTACTION action);
  void MovementInputEvent(kl::Vector2 inputVector);
  void doAttack(DamageObject& d, UNITSTATE state, INPUTACTION inputAction);
  void Ready() override;
  void CheckForHit() override;
  UNITSTATE State() const override;
  void Defend(bool defend);
  void SetVelocity(kl::Vector3 velocity);
  bool isFacingTarget(kl::GameObject* g) const;
  void TurnToDir(DIRECTION dir);
  // The same ground as the hero's movement (Ground::Beneath).
  bool IsGrounded();
  bool NearbyEnemyDown();
  std::shared_ptr<Weapon> GetCurrentWeapon() const { return currentWeapon; }

  // Weapons and pick-ups.
  void interactWithItem();
  void pickupItem();
  void equipWeapon(const std::shared_ptr<Weapon>& weapon);
  void useCurrentWeapon();
  kl::Routine destroyCurrentWeapon(float delay);
  void ItemInRange(kl::GameObject* item);
  void ItemOutOfRange(kl::GameObject* item);

  // Being hit.
  void Hit(DamageObject d) override;
  void Defend(const DamageObject& d);
  void UpdateHitCounter();
  kl::Routine KnockDownSequence(kl::GameObject* inflictor);
  void Death();
  void ShowInterstitalAd();
  kl::Routine ReStartLevel();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnAnimatorMove() override;

  static void Describe(kl::TypeBuilder<PlayerCombat>& t);

 private:
  void SetState(UNITSTATE state);
  bool InState(const std::vector<UNITSTATE>& states) const;
  void StartJumpKick();
  void Advance(std::vector<DamageObject>& combo, UNITSTATE state, INPUTACTION action,
               bool checkTrigger);
  void ShowComboIndicator(bool available);
  kl::Bounds HitBox(DIRECTION dir) const;
  kl::Routine JumpKickRoutine();
  void Push(float force);
  kl::Vector3 VoicePosition() const;
  void SetLevelFailImage(bool shown);
  void UpdateSkipButton();

  bool hasLastAttack_ = false;  // an attack has started since the component was created
  Ground::Footing footing_;
};
