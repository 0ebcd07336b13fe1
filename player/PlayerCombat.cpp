/*
 * Turns the hero's button presses into attacks, chains and guard, and tests the blows against
 * enemies and destroyable objects. CombatInputEvent picks a DamageObject record by button, unit
 * state and footing; doAttack copies it to lastAttack, sets the state and, except for the jump
 * kick, schedules Ready for when its duration ends. Ready then starts a queued step or goes back
 * to IDLE. CheckForHit and JumpKickRoutine place their hit box from lastAttack, so doAttack has to
 * run before them. Velocity takes a detour: SetVelocity stores a request and FixedUpdate hands it
 * to the rigidbody.
 */
#include "player/PlayerCombat.h"

#include <algorithm>

#include "core/Ground.h"
#include "level/EnemyManager.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/UnitAnimator.h"
#include "player/camera/CamShake.h"
#include "player/input/InputManager.h"
#include "player/ui/UIManager.h"

KL_REGISTER(PlayerCombat);

// The names given to Op include the strings passed to Invoke, such as "Ready" and
// "ShowInterstitalAd", so a rename has to change both. Defend is overloaded, and the cast picks
// the version that takes a bool. currentWeapon, hasLastAttack_ and footing_ are not registered.
void PlayerCombat::Describe(kl::TypeBuilder<PlayerCombat>& t) {
  t.Field("weaponBone", &PlayerCombat::weaponBone)
      .Field("animator", &PlayerCombat::animator)
      .Field("playerState", &PlayerCombat::playerState)
      .Field("rb", &PlayerCombat::rb)
      .Field("countdownTime", &PlayerCombat::countdownTime)
      .Field("hitZRange", &PlayerCombat::hitZRange)
      .Field("attackNum", &PlayerCombat::attackNum)
      .Field("PunchCombo", &PlayerCombat::PunchCombo)
      .Field("KickCombo", &PlayerCombat::KickCombo)
      .Field("ComboHit", &PlayerCombat::ComboHit)
      .Field("BUYANIMATION1", &PlayerCombat::BUYANIMATION1)
      .Field("BUYANIMATION2", &PlayerCombat::BUYANIMATION2)
      .Field("BUYANIMATION3", &PlayerCombat::BUYANIMATION3)
      .Field("BUYANIMATION4", &PlayerCombat::BUYANIMATION4)
      .Field("BUYANIMATION5", &PlayerCombat::BUYANIMATION5)
      .Field("BUYANIMATION6", &PlayerCombat::BUYANIMATION6)
      .Field("JumpKickData", &PlayerCombat::JumpKickData)
      .Field("GroundPunchData", &PlayerCombat::GroundPunchData)
      .Field("GroundKickData", &PlayerCombat::GroundKickData)
      .Field("lastAttack", &PlayerCombat::lastAttack)
      .Field("comboContinueOnHit", &PlayerCombat::comboContinueOnHit)
      .Field("resetComboChainOnChangeCombo", &PlayerCombat::resetComboChainOnChangeCombo)
      .Field("canTurnWhileDefending", &PlayerCombat::canTurnWhileDefending)
      .Field("GroundAttackDistance", &PlayerCombat::GroundAttackDistance)
      .Field("currentDirection", &PlayerCombat::currentDirection)
      .Field("itemInRange", &PlayerCombat::itemInRange)
      .Field("continuePunchCombo", &PlayerCombat::continuePunchCombo)
      .Field("continueKickCombo", &PlayerCombat::continueKickCombo)
      .Field("lastAttackTime", &PlayerCombat::lastAttackTime)
      .Field("targetHit", &PlayerCombat::targetHit)
      .Field("isDead", &PlayerCombat::isDead)
      .Field("EnemyLayer", &PlayerCombat::EnemyLayer)
      .Field("DestroyableObjectLayer", &PlayerCombat::DestroyableObjectLayer)
      .Field("EnvironmentLayer", &PlayerCombat::EnvironmentLayer)
      .Field("HitLayerMask", &PlayerCombat::HitLayerMask)
      .Field("isGrounded", &PlayerCombat::isGrounded)
      .Field("fixedVelocity", &PlayerCombat::fixedVelocity)
      .Field("updateVelocity", &PlayerCombat::updateVelocity)
      .Field("inputManager", &PlayerCombat::inputManager)
      .Field("lastAttackInput", &PlayerCombat::lastAttackInput)
      .Field("lastAttackDirection", &PlayerCombat::lastAttackDirection)
      .Field("AttackStates", &PlayerCombat::AttackStates)
      .Field("DefendStates", &PlayerCombat::DefendStates)
      .Field("blockAttacksFromBehind", &PlayerCombat::blockAttacksFromBehind)
      .Field("invulnerableDuringJump", &PlayerCombat::invulnerableDuringJump)
      .Field("hitRecoveryTime", &PlayerCombat::hitRecoveryTime)
      .Field("hitThreshold", &PlayerCombat::hitThreshold)
      .Field("hitKnockBackForce", &PlayerCombat::hitKnockBackForce)
      .Field("knockdownHitCount", &PlayerCombat::knockdownHitCount)
      .Field("KnockdownTimeout", &PlayerCombat::KnockdownTimeout)
      .Field("KnockdownUpForce", &PlayerCombat::KnockdownUpForce)
      .Field("KnockbackForce", &PlayerCombat::KnockbackForce)
      .Field("KnockdownStandUpTime", &PlayerCombat::KnockdownStandUpTime)
      .Field("knockdownVoiceSFX", &PlayerCombat::knockdownVoiceSFX)
      .Field("hitVoiceSFX", &PlayerCombat::hitVoiceSFX)
      .Field("DeathVoiceSFX", &PlayerCombat::DeathVoiceSFX)
      .Field("defenceHitSFX", &PlayerCombat::defenceHitSFX)
      .Field("hitKnockDownCount", &PlayerCombat::hitKnockDownCount)
      .Field("hitKnockDownResetTime", &PlayerCombat::hitKnockDownResetTime)
      .Field("LastHitTime", &PlayerCombat::LastHitTime)
      .Field("HitableStates", &PlayerCombat::HitableStates)
      .Op("CombatInputEvent", &PlayerCombat::CombatInputEvent)
      .Op("Ready", &PlayerCombat::Ready)
      .Op("CheckForHit", &PlayerCombat::CheckForHit)
      .Op("Defend", static_cast<void (PlayerCombat::*)(bool)>(&PlayerCombat::Defend))
      .Op("SetVelocity", &PlayerCombat::SetVelocity)
      .Op("TurnToDir", &PlayerCombat::TurnToDir)
      .Op("interactWithItem", &PlayerCombat::interactWithItem)
      .Op("pickupItem", &PlayerCombat::pickupItem)
      .Op("useCurrentWeapon", &PlayerCombat::useCurrentWeapon)
      .Op("ItemInRange", &PlayerCombat::ItemInRange)
      .Op("ItemOutOfRange", &PlayerCombat::ItemOutOfRange)
      .Op("UpdateHitCounter", &PlayerCombat::UpdateHitCounter)
      .Op("Death", &PlayerCombat::Death)
      .Op("ShowInterstitalAd", &PlayerCombat::ShowInterstitalAd);
}

// ---------------------------------------------------------------------------------------------
// Set-up and the per-frame work.

void PlayerCombat::OnEnable() {
  // Both events belong to InputManager, not to this component, so each subscription needs its
  // counterpart in OnDisable. Without that, a disabled hero would still react to buttons.
  InputManager::onCombatInputEvent->Subscribe(this, &PlayerCombat::CombatInputEvent);
  InputManager::onInputEvent->Subscribe(this, &PlayerCombat::MovementInputEvent);
}

void PlayerCombat::OnDisable() {
  InputManager::onCombatInputEvent->Unsubscribe(this, &PlayerCombat::CombatInputEvent);
  InputManager::onInputEvent->Unsubscribe(this, &PlayerCombat::MovementInputEvent);
}

void PlayerCombat::Start() {
  // Only empty references are looked up, so one assigned beforehand is kept. The layer numbers and
  // the hit mask below are overwritten whatever they held.
  if (!animator) animator = GetComponentInChildren<UnitAnimator>();
  if (!playerState) playerState = GetComponent<UnitState>();
  if (!rb) rb = GetComponent<kl::Rigidbody>();
  inputManager = kl::FindObjectOfType<InputManager>();
  EnemyLayer = kl::Layers::NameToLayer("Enemy");
  DestroyableObjectLayer = kl::Layers::NameToLayer("DestroyableObject");
  EnvironmentLayer = kl::Layers::NameToLayer("Environment");
  HitLayerMask = kl::LayerMask{};
  HitLayerMask.Add(EnemyLayer).Add(DestroyableObjectLayer);
  const std::string& name = gameObject().Name();
  if (!animator) kl::Log::Error("No player animator found inside " + name);
  if (!playerState) kl::Log::Error("No playerState component found on " + name);
  if (!rb) kl::Log::Error("No rigidbody component found on " + name);
  // The default HitableStates leave out both jump states, so a jumping hero ignores hits until
  // they are added here.
  if (!invulnerableDuringJump) {
    HitableStates.push_back(UNITSTATE::JUMPING);
    HitableStates.push_back(UNITSTATE::JUMPKICK);
  }
}

void PlayerCombat::Update() {
  // This cached flag comes from the animator and decides which attack a button gives. IsGrounded()
  // measures the footing instead and serves the knockdown logic, so the two can differ for a
  // moment. Without an animator the flag keeps its last value.
  if (UnitAnimator* a = animator.Get()) {
    if (kl::Animator* controller = a->animator.Get())
      isGrounded = controller->GetBool("isGrounded");
  }
  // Runs every frame while the state is IDLE, WALK or DEFEND, so letting go of the key ends the
  // guard through the same call with false.
  if (!isDead && isGrounded && InState(DefendStates)) Defend(InputManager::isDefendKeyDown());
  // The starting value 0 passes this test, so the first frame with a positive time step marks the
  // special as available. The value is then negative and the block rests until COMBOHIT sets it to
  // 20.
  if (countdownTime >= 0) {
    countdownTime -= kl::Time::DeltaTime();
    if (countdownTime <= 0) ShowComboIndicator(true);
  }
}

void PlayerCombat::FixedUpdate() {
  // Each request is applied once, in the physics step. Later steps leave the velocity to physics,
  // so code that needs a steady speed must call SetVelocity again every step.
  if (!updateVelocity) return;
  if (rb) rb->SetVelocity(fixedVelocity);
  updateVelocity = false;
}

void PlayerCombat::OnAnimatorMove() {
  UnitAnimator* a = animator.Get();
  kl::Animator* controller = a ? a->animator.Get() : nullptr;
  if (!controller || !controller->applyRootMotion) return;
  // Root motion moves the model away from its parent. The offset is handed to the hero's own
  // transform and the model put back to zero; without the reset the same offset would be added
  // again at each call.
  kl::Transform& model = controller->transform();
  kl::Vector3 offset = model.LocalPosition();
  if (offset.SqrMagnitude() < 1e-10f) return;
  transform().SetPosition(transform().Position() + offset * -static_cast<float>(currentDirection));
  model.SetLocalPosition(kl::Vector3::Zero());
}

UNITSTATE PlayerCombat::State() const {
  UnitState* s = playerState.Get();
  // Without a UnitState the hero counts as IDLE, which is in both AttackStates and DefendStates,
  // and SetState does nothing.
  return s ? s->currentState : UNITSTATE::IDLE;
}

void PlayerCombat::SetState(UNITSTATE state) {
  if (UnitState* s = playerState.Get()) s->SetState(state);
}

bool PlayerCombat::InState(const std::vector<UNITSTATE>& states) const {
  return std::find(states.begin(), states.end(), State()) != states.end();
}

void PlayerCombat::ShowComboIndicator(bool available) {
  UIManager* ui = UIManager::instance->Get();
  if (!ui) {
    kl::Log::Error("No UIManager found: the combo indicator is not updated");
    return;
  }
  // Element 0 is shown while the special is available and element 1 while it cools down. Short
  // lists and empty entries are skipped.
  if (ui->Hitcombo1.size() > 0 && ui->Hitcombo1[0]) ui->Hitcombo1[0]->SetActive(available);
  if (ui->Hitcombo1.size() > 1 && ui->Hitcombo1[1]) ui->Hitcombo1[1]->SetActive(!available);
}

void PlayerCombat::SetVelocity(kl::Vector3 velocity) {
  // If several requests arrive before one physics step, the last wins.
  fixedVelocity = velocity;
  updateVelocity = true;
}

void PlayerCombat::MovementInputEvent(kl::Vector2 inputVector) {
  // Zero horizontal input keeps the last direction. Only the field changes here; the body turns
  // when TurnToDir is called.
  if (inputVector.x > 0) currentDirection = DIRECTION::Right;
  if (inputVector.x < 0) currentDirection = DIRECTION::Left;
}

void PlayerCombat::TurnToDir(DIRECTION dir) {
  // Any other direction, such as None, would give no usable facing along z, so the rotation stays
  // as it is.
  if (dir != DIRECTION::Left && dir != DIRECTION::Right) return;
  transform().SetRotation(kl::Quaternion::LookRotation({0, 0, -static_cast<float>(dir)}));
}

bool PlayerCombat::isFacingTarget(kl::GameObject* g) const {
  if (!g) return false;
  float gx = g->transform().Position().x;
  float x = transform().Position().x;
  // Left faces greater x, as in KnockDownSequence. With the hero at x 2 and a target at x 3, Left
  // gives true and Right false. Equal x gives false for both.
  return (gx > x && currentDirection == DIRECTION::Left) ||
         (gx < x && currentDirection == DIRECTION::Right);
}

bool PlayerCombat::IsGrounded() {
  return footing_.Beneath(GetComponent<kl::CapsuleCollider>());
}

bool PlayerCombat::NearbyEnemyDown() {
  kl::Vector3 p = transform().Position();
  // Looks for the nearest unit in front, strictly closer than GroundAttackDistance, and only then
  // asks whether that one is lying down. With a standing enemy at 0.8 and a downed one at 1.2 the
  // answer is false, so the standing enemy gets a normal attack.
  IAnimatedUnit* nearest = nullptr;
  float best = GroundAttackDistance;
  for (const kl::Ref<kl::GameObject>& ref : *EnemyManager::activeEnemies) {
    kl::GameObject* enemy = ref.Get();
    if (!enemy || !isFacingTarget(enemy)) continue;
    float d = kl::Vector3::Distance(enemy->transform().Position(), p);
    auto* unit = enemy->GetComponent<IAnimatedUnit>();
    if (unit && d < best) {
      best = d;
      nearest = unit;
    }
  }
  return nearest && nearest->State() == UNITSTATE::KNOCKDOWNGROUNDED;
}

// ---------------------------------------------------------------------------------------------
// Attacking.

void PlayerCombat::CombatInputEvent(INPUTACTION action) {
  // NONE is what a button half that means nothing sends (a release); it is not an action.
  if (action == INPUTACTION::NONE || !InState(AttackStates) || isDead) return;
  // The state is read once, before any attack below changes it.
  UNITSTATE state = State();
  // On the ground a punch has a fixed priority: pick up an item when the hand is empty, then use
  // the weapon in hand, then strike a downed enemy. Each case returns, so none of them touches the
  // punch chain.
  if (action == INPUTACTION::PUNCH && isGrounded) {
    if (itemInRange && !currentWeapon) {
      interactWithItem();
      return;
    }
    if (currentWeapon) {
      useCurrentWeapon();
      return;
    }
    if (state != UNITSTATE::PUNCH && NearbyEnemyDown()) {
      if (!GroundPunchData.animTrigger.empty()) {
        doAttack(GroundPunchData, UNITSTATE::GROUNDPUNCH, INPUTACTION::PUNCH);
      }
      return;
    }
  }
  // attackNum is shared by both chains. At -1 the next step forward gives 0, the first record.
  if (resetComboChainOnChangeCombo && lastAttackInput != action) attackNum = -1;
  int punchLast = static_cast<int>(PunchCombo.size()) - 1;
  int kickLast = static_cast<int>(KickCombo.size()) - 1;
  switch (action) {
    case INPUTACTION::PUNCH:
      // A punch pressed during a punch is only queued; Ready starts it when the current one ends.
      // On the last record nothing is queued: with three punches, a press at attackNum 2 is
      // dropped.
      if (state == UNITSTATE::PUNCH) {
        if (!continuePunchCombo && isGrounded && attackNum < punchLast) {
          continuePunchCombo = true;
          continueKickCombo = false;
        } else if (!isGrounded) {
          StartJumpKick();
        }
      } else if (state == UNITSTATE::KICK) {
        // On the ground a punch pressed during a kick is ignored.
        if (!isGrounded) StartJumpKick();
      } else if (!isGrounded) {
        StartJumpKick();
      } else {
        Advance(PunchCombo, UNITSTATE::PUNCH, INPUTACTION::PUNCH, true);
      }
      break;
    case INPUTACTION::KICK:
      if (!isGrounded) {
        StartJumpKick();
      } else if (state != UNITSTATE::KICK && NearbyEnemyDown()) {
        if (!GroundKickData.animTrigger.empty()) {
          doAttack(GroundKickData, UNITSTATE::GROUNDKICK, INPUTACTION::KICK);
        }
      } else if (state == UNITSTATE::PUNCH) {
      } else if (state == UNITSTATE::KICK) {
        // Kicks queue in the same way as punches, and queueing one clears the other flag, so at
        // most one kind of step waits for Ready. A kick during a punch is ignored.
        if (!continueKickCombo && attackNum < kickLast) {
          continueKickCombo = true;
          continuePunchCombo = false;
        }
      } else if (!KickCombo.empty()) {
        // A kick from another state continues the chain only within the window after the last
        // attack. If that began at 10.0 with duration 0.5 and comboResetTime 0.3, a kick before
        // 10.8 moves on and a later one starts at 0. An attackNum at or past the last kick also
        // goes back to 0, which keeps the index inside KickCombo.
        bool inWindow =
            hasLastAttack_ &&
            kl::Time::GameTime() < lastAttackTime + lastAttack.duration + lastAttack.comboResetTime;
        if (inWindow && !continueKickCombo && attackNum < kickLast) {
          ++attackNum;
        } else {
          attackNum = 0;
        }
        doAttack(KickCombo[static_cast<size_t>(attackNum)], UNITSTATE::KICK, INPUTACTION::KICK);
      }
      break;
    case INPUTACTION::COMBOHIT:
      if (!isGrounded) break;
      if (!ComboHit.animTrigger.empty()) {
        doAttack(ComboHit, UNITSTATE::COMBOHIT, INPUTACTION::COMBOHIT);
      }
      // The indicator and the cooldown start even if ComboHit has no trigger.
      ShowComboIndicator(false);
      countdownTime = kComboCooldown;
      break;
    case INPUTACTION::BUYANIMATION1:
    case INPUTACTION::BUYANIMATION2:
    case INPUTACTION::BUYANIMATION3:
    case INPUTACTION::BUYANIMATION4:
    case INPUTACTION::BUYANIMATION5:
    case INPUTACTION::BUYANIMATION6: {
      if (!isGrounded) break;
      DamageObject* moves[] = {&BUYANIMATION1, &BUYANIMATION2, &BUYANIMATION3,
                               &BUYANIMATION4, &BUYANIMATION5, &BUYANIMATION6};
      // The offset serves as index for the records and for the states, so both enums must list the
      // six values in a row and in the same order. BUYANIMATION3 gives 2, which is the third
      // record and the third state.
      int i = static_cast<int>(action) - static_cast<int>(INPUTACTION::BUYANIMATION1);
      DamageObject& move = *moves[i];
      if (!move.animTrigger.empty()) {
        doAttack(move, static_cast<UNITSTATE>(static_cast<int>(UNITSTATE::BUYANIMATION1) + i),
                 action);
      }
      break;
    }
    default:
      break;
  }
}

void PlayerCombat::Advance(std::vector<DamageObject>& combo, UNITSTATE state, INPUTACTION action,
                           bool checkTrigger) {
  if (combo.empty()) return;
  // Wraps round at the end: with three records, 2 becomes 0, and -1 becomes 0 as well. The index
  // moves even if the record then fails the trigger check and nothing starts.
  attackNum = (attackNum + 1) % static_cast<int>(combo.size());
  DamageObject& d = combo[static_cast<size_t>(attackNum)];
  if (!checkTrigger || !d.animTrigger.empty()) doAttack(d, state, action);
}

void PlayerCombat::StartJumpKick() {
  if (JumpKickData.animTrigger.empty()) return;
  // Logged as KICK even when a punch button started it. The routine comes after doAttack because
  // it runs only while the state is JUMPKICK and strikes with lastAttack.
  doAttack(JumpKickData, UNITSTATE::JUMPKICK, INPUTACTION::KICK);
  StartRoutine(JumpKickRoutine());
}

void PlayerCombat::doAttack(DamageObject& d, UNITSTATE state, INPUTACTION inputAction) {
  if (UnitAnimator* a = animator.Get()) a->SetAnimatorTrigger(d.animTrigger);
  SetState(state);
  // Set before the copy to lastAttack, since that copy is what a target receives and it must name
  // the hero as the attacker.
  d.inflictor = &gameObject();
  lastAttack = d;
  hasLastAttack_ = true;
  lastAttackTime = kl::Time::GameTime();
  lastAttackInput = inputAction;
  // Kept apart from currentDirection, which input can change during the attack; CheckForHit
  // strikes where the attack was aimed at its start.
  lastAttackDirection = currentDirection;
  TurnToDir(currentDirection);
  SetVelocity(kl::Vector3::Zero());
  // A jump kick gets no Ready, as its length depends on the flight and not on the record's
  // duration.
  if (state != UNITSTATE::JUMPKICK) Invoke("Ready", d.duration);
}

// Ends an attack or a stagger. With comboContinueOnHit set, a miss drops the queued step, and the
// zero time also closes the window in which a kick could continue the chain.
void PlayerCombat::Ready() {
  if (comboContinueOnHit && !targetHit) {
    continuePunchCombo = false;
    continueKickCombo = false;
    lastAttackTime = 0;
  }
  // Compared after Advance. A chained punch goes from PUNCH to PUNCH, so an unchanged state alone
  // does not prove that nothing started; a newly scheduled Ready tells the two apart.
  UNITSTATE before = State();
  if (continuePunchCombo) {
    continuePunchCombo = false;
    continueKickCombo = false;
    Advance(PunchCombo, UNITSTATE::PUNCH, INPUTACTION::PUNCH, true);
  } else if (continueKickCombo) {
    continuePunchCombo = false;
    continueKickCombo = false;
    Advance(KickCombo, UNITSTATE::KICK, INPUTACTION::KICK, false);
  } else {
    SetState(UNITSTATE::IDLE);
    return;
  }
  // A queued step whose record could not start must not leave the hero stuck in the attack.
  if (State() == before && !IsInvoking("Ready")) SetState(UNITSTATE::IDLE);
}

kl::Bounds PlayerCombat::HitBox(DIRECTION dir) const {
  kl::Vector3 centre = transform().Position() + kl::Vector3(0, lastAttack.collHeight, 0) +
                       kl::Vector3(lastAttack.collDistance * static_cast<float>(dir), 0, 0);
  // The bounds take half sizes: a CollSize of 1 and a hitZRange of 2 give 0.5, 0.5 and 1.
  return {centre, kl::Vector3(lastAttack.CollSize / 2, lastAttack.CollSize / 2, hitZRange / 2)};
}

void PlayerCombat::CheckForHit() {
  kl::Bounds box = HitBox(lastAttackDirection);
  std::vector<kl::Collider*> found =
      kl::Physics::OverlapBox(box.center, box.extents, kl::Quaternion::Identity(), HitLayerMask);
  // Ready reads targetHit later to decide whether the chain may go on.
  if (found.empty()) targetHit = false;
  for (kl::Collider* c : found) {
    if (IDamagable<DamageObject>* target = DamagableOn(c->gameObject())) {
      target->Hit(lastAttack);
      targetHit = true;
    }
  }
  // The weapon is told once per swing, however many targets were struck.
  if (lastAttackInput == INPUTACTION::WEAPONATTACK && targetHit && currentWeapon) {
    currentWeapon->onHitSomething();
  }
}

kl::Routine PlayerCombat::JumpKickRoutine() {
  if (UnitAnimator* a = animator.Get()) a->SetAnimatorBool("JumpKickActive", true);
  // The box is tested every frame, so without this list one kick would hit the same target again
  // and again. It holds ids, not pointers, and so stays valid if an object is destroyed between
  // frames.
  std::vector<kl::ObjectId> alreadyHit;
  co_await kl::Seconds{0.1f};
  while (State() == UNITSTATE::JUMPKICK) {
    // Uses the present direction, unlike CheckForHit, so the box follows a turn in the air.
    kl::Bounds box = HitBox(currentDirection);
    for (kl::Collider* c : kl::Physics::OverlapBox(box.center, box.extents,
                                                   kl::Quaternion::Identity(), HitLayerMask)) {
      kl::GameObject& object = c->gameObject();
      if (std::find(alreadyHit.begin(), alreadyHit.end(), object.Id()) != alreadyHit.end()) {
        continue;
      }
      alreadyHit.push_back(object.Id());
      if (IDamagable<DamageObject>* target = DamagableOn(object)) {
        target->Hit(lastAttack);
        CamShake::ShakeMainCamera(0.1f);
      }
    }
    co_await kl::NextFrame{};
  }
}

void PlayerCombat::Defend(bool defend) {
  if (UnitAnimator* a = animator.Get()) a->SetAnimatorBool("Defend", defend);
  if (!defend) {
    SetState(UNITSTATE::IDLE);
    return;
  }
  // Input may have changed currentDirection while the guard is up. Reading it back from the body's
  // yaw undoes that. Rounding matters at the edge: a yaw of 179.99 becomes 180 and still counts as
  // Left.
  if (!canTurnWhileDefending) {
    int yaw = kl::RoundHalfEven(transform().EulerAngles().y);
    currentDirection = (yaw >= 180 && yaw <= 256) ? DIRECTION::Left : DIRECTION::Right;
  }
  TurnToDir(currentDirection);
  SetVelocity(kl::Vector3::Zero());
  SetState(UNITSTATE::DEFEND);
}
