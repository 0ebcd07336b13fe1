// What an enemy does when an attack reaches it: ignore it, block it, flinch, fly in a knockdown
// and stand up again, take blows lying down (the hit reactions of EnemyActions).
#include "level/EnemyActions.h"

#include "core/FlightWait.h"
#include "core/HealthSystem.h"
#include "level/EnemyManager.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/UnitAnimator.h"
#include "player/audio/GlobalAudioPlayer.h"
#include "player/camera/CamShake.h"
#include "player/camera/CamSlowMotionDelay.h"

// A hit passes a state filter, a block roll and the damage before it becomes a ground hit, a
// knockdown or a flinch. KNOCKDOWN, GROUNDHIT and DEATH are absent from HitableStates, so an enemy
// in flight or already struck on the ground takes nothing.
void EnemyActions::Hit(DamageObject d) {
  if (!Has(HitableStates, enemyState)) return;
  if (enemyState == UNITSTATE::KNOCKDOWNGROUNDED && !d.isGroundAttack) return;

  // A Ready still due from an earlier flinch or block would otherwise end the new reaction too
  // soon.
  CancelInvoke();
  StopAllRoutines();
  if (animator) animator->StopAllRoutines();
  Move(kl::Vector3::Zero(), 0);
  lastAttackTime = kl::Time::GameTime();

  if ((enemyState == UNITSTATE::GROUNDHIT || enemyState == UNITSTATE::KNOCKDOWNGROUNDED) &&
      !d.isGroundAttack) {
    return;
  }
  if (!d.DefenceOverride && Has(defendableStates, enemyState)) {
    // With defendChance 30, rolls 0 to 29 block and higher ones let the hit through; 0 never
    // blocks. DEFEND is itself defendable, so a hit during a block rolls again.
    int r = kl::Random::Range(0, 100);
    if (defendChance > static_cast<float>(r)) {
      Defend();
      return;
    }
  }

  kl::Vector3 own = transform().Position();
  kl::GameObject* inflictor = d.inflictor.Get();
  GlobalAudioPlayer::PlaySFXAtPosition(d.hitSFX, own);
  // The spark's height comes from the inflictor when there is one: at y 0.5 with collHeight 1.2 it
  // appears at 1.7, over the enemy's own x and z.
  float sparkY = (inflictor ? inflictor->transform().Position().y : own.y) + d.collHeight;
  ShowHitEffectAtPosition({own.x, sparkY, own.z});
  CamShake::ShakeMainCamera(0.1f);
  if (d.slowMotionEffect) {
    kl::Camera* cam = kl::Camera::Main();
    if (auto* slow = cam ? cam->GetComponent<CamSlowMotionDelay>() : nullptr) {
      slow->StartSlowMotionDelay(0.2f);
    }
  }

  HealthSystem* health = GetComponent<HealthSystem>();
  if (!health) {
    kl::Log::Error("EnemyActions: no HealthSystem on " + gameObject().Name());
  } else {
    health->SubstractHealth(d.damage);
    // A lethal hit ends here, so no flinch, fall or Ready starts on a dead enemy.
    if (health->isDead()) return;
  }

  if (enemyState == UNITSTATE::KNOCKDOWNGROUNDED) {
    StopAllRoutines();
    enemyState = UNITSTATE::GROUNDHIT;
    StartRoutine(GroundHit());
    return;
  }

  if (inflictor) {
    // KnockDownSequence picks the same side: with the inflictor at x 5 and the enemy at x 3 both
    // choose Left, and at equal x both choose Right.
    TurnToDir(inflictor->transform().Position().x > own.x ? DIRECTION::Left : DIRECTION::Right);
  }
  if (d.knockDown) {
    StartRoutine("KnockDownSequence", KnockDownSequence(inflictor));
    return;
  }

  if (animator) animator->SetAnimatorTrigger(kl::Random::Range(1, 3) == 1 ? "Hit1" : "Hit2");
  enemyState = UNITSTATE::HIT;
  LookAtTarget(inflictor);
  if (animator) animator->AddForce(-KnockbackForce);
  // A struck enemy that was holding back joins the fight, which can push another one out of its
  // attack slot.
  if (enemyTactic != ENEMYTACTIC::ENGAGE) EnemyManager::setAgressive(&gameObject());
  Invoke("Ready", hitRecoveryTime);
}

void EnemyActions::Defend() {
  enemyState = UNITSTATE::DEFEND;
  // The block ends with its animation, by time: a trigger still pending (the decision step fires
  // "Idle" every frame while it waits) may take the block clip out before the clip's own end.
  Invoke("Ready", defendTime);
  if (animator) {
    animator->ShowDefendEffect();
    animator->SetAnimatorTrigger("Defend");
  }
  GlobalAudioPlayer::PlaySFX("DefendHit");
  if (animator) animator->SetDirection(currentDirection);
}

void EnemyActions::ShowHitEffectAtPosition(kl::Vector3 pos) {
  auto effect = kl::Resources::Load<kl::Prefab>("HitEffect");
  if (!effect) {
    kl::Log::Error("EnemyActions: no HitEffect resource");
    return;
  }
  kl::Instantiate(effect, pos);
}

// Launch, rise, fall, slide, lying and standing up follow in turn. Without a rigid body the three
// flight conditions are false from the start, so the sequence goes straight on to the landing.
kl::Routine EnemyActions::KnockDownSequence(kl::GameObject* inflictor) {
  DIRECTION d = DIRECTION::Left;
  if (inflictor && transform().Position().x >= inflictor->transform().Position().x) {
    d = DIRECTION::Right;
  }
  enemyState = UNITSTATE::KNOCKDOWN;
  co_await kl::NextFixedStep{};

  currentDirection = d;
  if (animator) animator->SetDirection(d);
  TurnToDir(d);
  if (animator) animator->SetAnimatorTrigger("KnockDown_Up");
  if (!rb) kl::Log::Error("EnemyActions: no Rigidbody on " + gameObject().Name());
  FlightWait launch(gameObject(), "the knockdown to leave the ground");
  while (launch.Continue(rb && IsGrounded())) {
    // The launch velocity is set again at each step until the ground check lets go; the minus sign
    // sends the body backwards from its facing.
    SetVelocity({KnockbackForce * -Facing(d), KnockdownUpForce, 0});
    co_await kl::NextFixedStep{};
  }
  FlightWait rise(gameObject(), "the knockdown's rise to end");
  while (rise.Continue(rb && rb->Velocity().y >= 0))
    co_await kl::NextFixedStep{};
  if (animator) animator->SetAnimatorTrigger("KnockDown_Down");
  FlightWait fall(gameObject(), "the knockdown to land");
  while (fall.Continue(rb && !IsGrounded()))
    co_await kl::NextFixedStep{};

  if (animator) {
    animator->SetAnimatorTrigger("KnockDown_End");
    animator->SetAnimatorFloat("MovementSpeed", 0);
    animator->ShowDustEffectLand();
  }
  GlobalAudioPlayer::PlaySFXAtPosition("Drop", transform().Position());
  enemyState = UNITSTATE::KNOCKDOWNGROUNDED;
  Move(kl::Vector3::Zero(), 0);
  CamShake::ShakeMainCamera(0.3f);
  if (animator) animator->ShowDustEffectLand();

  kl::Vector3 u = rb ? rb->Velocity() : kl::Vector3::Zero();
  float t = 0;
  while (t < 1) {
    float vy = rb ? rb->Velocity().y : 0.0f;
    // The slide also sets the vertical speed, so a step of gravity is added by hand and fades out
    // with t. As t grows at twice the elapsed time, the slide lasts about half a second: after
    // landing at x speed 4, a t of 0.25 sets 3.
    float fall = vy + kl::Physics::Gravity().y * kl::Time::FixedDeltaTime();
    SetVelocity(kl::Vector3::Lerp({u.x, fall, u.z}, {0, vy, 0}, t));
    t += kl::Time::DeltaTime() * 2.0f;
    co_await kl::NextFixedStep{};
  }
  Move(kl::Vector3::Zero(), 0);
  // A ground attack during this wait stops the routine through Hit, and GroundHit then takes over
  // the standing up.
  co_await kl::Seconds{KnockdownTimeout};

  enemyState = UNITSTATE::STANDUP;
  if (animator) animator->SetAnimatorTrigger("StandUp");
  Invoke("Ready", standUpTime);
}

// Starts the lying time afresh with the full KnockdownTimeout. It leaves the state at GROUNDHIT
// even while the StandUp animation plays, so Hit still refuses blows then.
kl::Routine EnemyActions::GroundHit() {
  CancelInvoke();
  GlobalAudioPlayer::PlaySFXAtPosition("EnemyGroundPunchHit", transform().Position());
  if (animator) animator->SetAnimatorTrigger("GroundHit");
  co_await kl::Seconds{KnockdownTimeout};
  if (isDead) co_return;
  if (animator) animator->SetAnimatorTrigger("StandUp");
  Invoke("Ready", standUpTime);
}
