/*
 * Runs an enemy's decision loop on top of the movement and attack steps of EnemyActions. Start
 * registers the enemy and schedules its lane; each Update measures the target, then either calls
 * AI or looks for the target within sight. AI picks between walking, attacking and standing from
 * the range band, the tactic and the attack timer. Death shuts the loop down for good through
 * isDead.
 */
#include "level/EnemyAI.h"

#include <cmath>

#include "level/EnemyManager.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/UnitAnimator.h"
#include "player/audio/GlobalAudioPlayer.h"

KL_REGISTER(EnemyAI);

void EnemyAI::Describe(kl::TypeBuilder<EnemyAI>& t) {
  t.Field("enableAI", &EnemyAI::enableAI)
      .Field("ActiveAIStates", &EnemyAI::ActiveAIStates)
      .Op("SetZSpread", &EnemyAI::SetZSpread)
      .Op("Death", &EnemyAI::Death)
      .Op("SetEnemyTactic", &EnemyAI::SetEnemyTactic);
}

void EnemyAI::Start() {
  EnemyManager::Register(&gameObject());
  // For now ZSpread holds this enemy's place in the list; SetZSpread replaces it with a depth
  // offset a little later, so that enemies starting in the meantime are counted too.
  ZSpread = static_cast<float>(EnemyManager::enemyList->size()) - 1;
  Invoke("SetZSpread", 0.1f);
  if (randomizeValues) SetRandomValues();
  OnStart();
}

void EnemyAI::SetZSpread() {
  float n = static_cast<float>(EnemyManager::enemyList->size());
  float r = capsule ? capsule->radius : 0.0f;
  // Centres the lanes around zero: three enemies of radius 0.5 with a multiplier of 1 get -1, 0
  // and 1. The place in the list is overwritten, so a second call would take the offset for a
  // place.
  ZSpread = zSpreadMultiplier * (2 * r) * (ZSpread - (n - 1) * 0.5f);
  if (ZSpread > attackRangeDistance) ZSpread = attackRangeDistance - 0.1f;
}

void EnemyAI::Update() {
  if (isDead) return;
  if (!target || !enableAI) {
    Ready();
    return;
  }
  range = GetDistanceToTarget();
  // The frame that first sees the target only sets the flag; deciding starts with the next one.
  if (Has(ActiveAIStates, enemyState) && targetSpotted) {
    AI();
  } else if (distanceToTarget.Magnitude() < sightDistance) {
    targetSpotted = true;
  }
}

RANGE EnemyAI::GetDistanceToTarget() {
  if (!target) return RANGE::FARRANGE;
  distanceToTarget = target->transform().Position() - transform().Position();
  distance = distanceToTarget.Magnitude();
  float dx = std::fabs(distanceToTarget.x);
  float dz = std::fabs(distanceToTarget.z);
  if (dx <= attackRangeDistance) {
    // Depth has its own limit: with a hitZRange of 2 the target must be less than 1 away in z to
    // count as in attack range.
    return dz < hitZRange * 0.5f ? RANGE::ATTACKRANGE : RANGE::CLOSERANGE;
  }
  if (dx < midRangeDistance) return RANGE::CLOSERANGE;
  if (dx > closeRangeDistance && distance < farRangeDistance) return RANGE::MIDRANGE;
  return RANGE::FARRANGE;
}

void EnemyAI::AI() {
  LookAtTarget(target);
  if (range != RANGE::ATTACKRANGE) {
    if (enemyTactic == ENEMYTACTIC::ENGAGE) WalkTo(attackRangeDistance, 0);
    if (enemyTactic == ENEMYTACTIC::KEEPCLOSEDISTANCE) WalkTo(closeRangeDistance, RangeMarging);
  }
  if (range == RANGE::ATTACKRANGE) {
    if (!cliffSpotted) {
      if (kl::Time::GameTime() - lastAttackTime > attackInterval) {
        ATTACK();
      } else {
        Ready();
      }
      // In reach, attacking or waiting outranks the tactic: without this return, an enemy told to
      // keep a medium or far distance would go on to WalkTo.
      return;
    }
    if (enemyTactic == ENEMYTACTIC::KEEPCLOSEDISTANCE) WalkTo(closeRangeDistance, 0);
  }
  if (enemyTactic == ENEMYTACTIC::KEEPMEDIUMDISTANCE) WalkTo(midRangeDistance, RangeMarging);
  if (enemyTactic == ENEMYTACTIC::KEEPFARDISTANCE) WalkTo(farRangeDistance, RangeMarging);
  if (enemyTactic == ENEMYTACTIC::STANDSTILL) Ready();
}

void EnemyAI::Death() {
  if (isDead) return;
  StopAllRoutines();
  // Drops the pending "Ready" of an attack, which would otherwise set the dead enemy back to IDLE.
  CancelInvoke();
  enableAI = false;
  isDead = true;
  if (animator) animator->SetAnimatorBool("isDead", true);
  Move(kl::Vector3::Zero(), 0);
  EnemyManager::RemoveEnemyFromList(&gameObject());
  // Takes the body out of the layers that OnStart puts into enemies' hit masks.
  gameObject().SetLayer(kl::Layers::NameToLayer("Default"));
  // enemyState still tells how the enemy was when it died, which is why DEATH is assigned only
  // further down.
  if (enemyState == UNITSTATE::KNOCKDOWNGROUNDED) {
    StartRoutine(GroundHit());
  } else if (animator) {
    animator->SetAnimatorTrigger("Death");
  }
  GlobalAudioPlayer::PlaySFXAtPosition("EnemyDeath", transform().Position());
  if (animator) {
    animator->FlickerCoroutine(2.0f);
  } else {
    kl::Destroy(&gameObject(), 2.0f);
  }
  enemyState = UNITSTATE::DEATH;
  if (OnUnitDestroy->HasListeners()) OnUnitDestroy->Raise(&gameObject());
}
