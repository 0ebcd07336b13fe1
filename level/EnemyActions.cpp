#include "level/EnemyActions.h"

#include <algorithm>

#include "level/EnemyManager.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/PlayerMovement.h"
#include "player/UnitAnimator.h"
#include "player/audio/GlobalAudioPlayer.h"
#include "player/camera/CamShake.h"
#include "player/camera/CamSlowMotionDelay.h"

KL_REGISTER(EnemyActions);

namespace {

float Sign(DIRECTION d) {
  return static_cast<float>(static_cast<int>(d));
}

// Starts a camera shake of `scale` when the main camera has the shake component.
void ShakeCamera(float scale) {
  kl::Camera* cam = kl::Camera::Main();
  if (auto* shake = cam ? cam->GetComponent<CamShake>() : nullptr) shake->Shake(scale);
}

IDamagable<DamageObject>* DamagableOn(kl::GameObject& object) {
  for (const auto& c : object.Components()) {
    if (auto* d = dynamic_cast<IDamagable<DamageObject>*>(c.get())) return d;
  }
  return nullptr;
}

}  // namespace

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

void EnemyActions::OnStart() {
  Instance = this;
  if (pickARandomName) enemyName = GetRandomName();
  if (!target) target = kl::GameObject::FindWithTag("Player");
  EnemyManager::getActiveEnemies();
  if (canDefendDuringAttack) defendableStates.push_back(UNITSTATE::ATTACK);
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
    if (c == '\n' || c == '\r') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(std::move(line));
  for (int i = 0; i < 100; ++i) {
    const std::string& pick = lines[kl::Random::Range(0, static_cast<int>(lines.size()))];
    if (!pick.empty()) return pick;
  }
  return "";
}

void EnemyActions::Move(kl::Vector3 v, float speed) {
  if (Has(NoMovementStates, enemyState)) {
    fixedVelocity = kl::Vector3::Zero();
  } else {
    float vy = rb ? rb->Velocity().y : 0.0f;
    fixedVelocity = {v.x * speed, vy + kl::Physics::Gravity().y * kl::Time::FixedDeltaTime(),
                     v.z * speed};
  }
  updateVelocity = true;
}

void EnemyActions::SetVelocity(kl::Vector3 v) {
  fixedVelocity = v;
  updateVelocity = true;
}

void EnemyActions::FixedUpdate() {
  if (!updateVelocity) return;
  if (rb) rb->SetVelocity(fixedVelocity);
  updateVelocity = false;
}

void EnemyActions::OnAnimatorMove() {
  UnitAnimator* front = animator.Get();
  if (!front || !front->animator || !front->animator->applyRootMotion) return;
  kl::Vector3 offset = front->transform().LocalPosition();
  if (offset.SqrMagnitude() < 1e-10f) return;
  transform().SetPosition(transform().Position() + offset * Sign(currentDirection));
  front->transform().SetLocalPosition(kl::Vector3::Zero());
}

void EnemyActions::LookAtTarget(kl::GameObject* t) {
  if (!t) return;
  currentDirection =
      transform().Position().x <= t->transform().Position().x ? DIRECTION::Left : DIRECTION::Right;
  if (animator) animator->SetDirection(currentDirection);
  kl::Vector3 forward =
      kl::Vector3::RotateTowards(transform().Forward(), {0, 0, Sign(currentDirection)},
                                 rotationSpeed * kl::Time::DeltaTime(), 0);
  transform().SetRotation(kl::Quaternion::LookRotation(forward));
}

void EnemyActions::TurnToDir(DIRECTION d) {
  transform().SetRotation(kl::Quaternion::LookRotation({0, 0, Sign(d)}));
}

void EnemyActions::WalkTo(float proximityRange, float movementMargin) {
  LookAtTarget(target);
  enemyState = UNITSTATE::WALK;
  if (!target) return;
  float zs = ZSpread;
  if (enemyTactic == ENEMYTACTIC::ENGAGE) zs = kl::Clamp(zs, 0.0f, attackRangeDistance);
  kl::Vector3 own = transform().Position();
  kl::Vector3 aim = target->transform().Position();
  auto speedSquared = [this] { return rb ? rb->Velocity().SqrMagnitude() : 0.0f; };
  if (distance >= proximityRange) {
    moveDirection = {aim.x - own.x, 0, aim.z - (own.z + zs)};
    if (IsGrounded() && !WallSpotted() && !PitfallSpotted()) {
      Move(moveDirection.Normalized(), walkSpeed);
      if (animator) animator->SetAnimatorFloat("MovementSpeed", speedSquared());
      return;
    }
  }
  if (distance <= proximityRange - movementMargin) {
    moveDirection = {-(aim.x - own.x), 0, 0};
    if (IsGrounded() && !WallSpotted() && !PitfallSpotted()) {
      Move(moveDirection.Normalized(), walkBackwardSpeed);
      if (animator) animator->SetAnimatorFloat("MovementSpeed", -speedSquared());
      return;
    }
  }
  Move(kl::Vector3::Zero(), 0);
  if (animator) animator->SetAnimatorFloat("MovementSpeed", 0);
}

bool EnemyActions::IsGrounded() {
  kl::CapsuleCollider* c = capsule.Get();
  if (!c) {
    isGrounded = false;
    return false;
  }
  kl::Bounds b = c->Bounds();
  kl::Vector3 bottom = b.center + kl::Vector3(0, -(b.extents.y - 0.1f), 0);
  isGrounded = kl::Physics::CheckCapsule(b.center, bottom, c->radius, CollisionLayer);
  return isGrounded;
}

bool EnemyActions::WallSpotted() {
  kl::CapsuleCollider* c = capsule.Get();
  float radius = c ? c->radius : 0.0f;
  kl::Vector3 centre = transform().Position() + (c ? c->center : kl::Vector3::Zero()) +
                       moveDirection.Normalized() * lookaheadDistance;
  wallspotted = kl::Physics::CheckSphere(centre, radius, CollisionLayer);
  return wallspotted;
}

bool EnemyActions::PitfallSpotted() {
  if (ignoreCliffs) {
    cliffSpotted = false;
    return false;
  }
  float radius = capsule ? capsule->radius : 0.0f;
  float n = moveDirection.Normalized().x;
  kl::Vector3 origin = transform().Position() + kl::Vector3(0, 0.3f, 0) +
                       kl::Vector3(n * (radius + lookaheadDistance), 0, 0);
  cliffSpotted = !kl::Physics::Raycast(origin, kl::Vector3::Down(), 1.0f, CollisionLayer);
  return cliffSpotted;
}

void EnemyActions::ATTACK() {
  if (target) {
    auto* movement = target->GetComponent<PlayerMovement>();
    if (movement && movement->jumpInProgress && !AttackPlayerAirborne) return;
  }
  if (AttackList.empty()) {
    kl::Log::Error("EnemyActions: no attack in the attack list of " + gameObject().Name());
    lastAttackTime = kl::Time::GameTime();
    return;
  }
  enemyState = UNITSTATE::ATTACK;
  Move(kl::Vector3::Zero(), 0);
  LookAtTarget(target);
  TurnToDir(currentDirection);
  int count = static_cast<int>(AttackList.size());
  if (PickRandomAttack) AttackCounter = kl::Random::Range(0, count);
  if (AttackCounter < 0 || AttackCounter >= count) AttackCounter = 0;
  lastAttack = AttackList[static_cast<size_t>(AttackCounter)];
  lastAttack.inflictor = &gameObject();
  if (animator) animator->SetAnimatorTrigger(lastAttack.animTrigger);
  if (!PickRandomAttack) AttackCounter = (AttackCounter + 1) % count;
  lastAttackTime = kl::Time::GameTime();
  Invoke("Ready", lastAttack.duration);
}

void EnemyActions::CheckForHit() {
  kl::Vector3 centre = transform().Position() + kl::Vector3(0, lastAttack.collHeight, 0) +
                       kl::Vector3(lastAttack.collDistance * Sign(currentDirection), 0, 0);
  kl::Vector3 half(lastAttack.CollSize / 2, lastAttack.CollSize / 2, hitZRange / 2);
  for (kl::Collider* c :
       kl::Physics::OverlapBox(centre, half, kl::Quaternion::Identity(), HitLayerMask)) {
    kl::GameObject& other = c->gameObject();
    if (&other == &gameObject()) continue;
    if (IDamagable<DamageObject>* d = DamagableOn(other)) d->Hit(lastAttack);
  }
}

void EnemyActions::Ready() {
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

void EnemyActions::DestroyUnit() {
  if (OnUnitDestroy->HasListeners()) OnUnitDestroy->Raise(&gameObject());
}

void EnemyActions::Hit(DamageObject d) {
  if (!Has(HitableStates, enemyState)) return;
  if (enemyState == UNITSTATE::KNOCKDOWNGROUNDED && !d.isGroundAttack) return;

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
    int r = kl::Random::Range(0, 100);
    if (defendChance > static_cast<float>(r)) {
      Defend();
      return;
    }
  }

  kl::Vector3 own = transform().Position();
  kl::GameObject* inflictor = d.inflictor.Get();
  GlobalAudioPlayer::PlaySFXAtPosition(d.hitSFX, own);
  float sparkY = (inflictor ? inflictor->transform().Position().y : own.y) + d.collHeight;
  ShowHitEffectAtPosition({own.x, sparkY, own.z});
  ShakeCamera(0.1f);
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
    if (health->isDead()) return;
  }

  if (enemyState == UNITSTATE::KNOCKDOWNGROUNDED) {
    StopAllRoutines();
    enemyState = UNITSTATE::GROUNDHIT;
    StartRoutine(GroundHit());
    return;
  }

  if (inflictor) {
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
  if (enemyTactic != ENEMYTACTIC::ENGAGE) EnemyManager::setAgressive(&gameObject());
  Invoke("Ready", hitRecoveryTime);
}

void EnemyActions::Defend() {
  enemyState = UNITSTATE::DEFEND;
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
  while (rb && IsGrounded()) {
    SetVelocity({KnockbackForce * -Sign(d), KnockdownUpForce, 0});
    co_await kl::NextFixedStep{};
  }
  while (rb && rb->Velocity().y >= 0)
    co_await kl::NextFixedStep{};
  if (animator) animator->SetAnimatorTrigger("KnockDown_Down");
  while (rb && !IsGrounded())
    co_await kl::NextFixedStep{};

  if (animator) {
    animator->SetAnimatorTrigger("KnockDown_End");
    animator->SetAnimatorFloat("MovementSpeed", 0);
    animator->ShowDustEffectLand();
  }
  GlobalAudioPlayer::PlaySFXAtPosition("Drop", transform().Position());
  enemyState = UNITSTATE::KNOCKDOWNGROUNDED;
  Move(kl::Vector3::Zero(), 0);
  ShakeCamera(0.3f);
  if (animator) animator->ShowDustEffectLand();

  kl::Vector3 u = rb ? rb->Velocity() : kl::Vector3::Zero();
  float t = 0;
  while (t < 1) {
    float vy = rb ? rb->Velocity().y : 0.0f;
    float fall = vy + kl::Physics::Gravity().y * kl::Time::FixedDeltaTime();
    SetVelocity(kl::Vector3::Lerp({u.x, fall, u.z}, {0, vy, 0}, t));
    t += kl::Time::DeltaTime() * 2.0f;
    co_await kl::NextFixedStep{};
  }
  Move(kl::Vector3::Zero(), 0);
  co_await kl::Seconds{KnockdownTimeout};

  enemyState = UNITSTATE::STANDUP;
  if (animator) animator->SetAnimatorTrigger("StandUp");
  Invoke("Ready", standUpTime);
}

kl::Routine EnemyActions::GroundHit() {
  CancelInvoke();
  GlobalAudioPlayer::PlaySFXAtPosition("EnemyGroundPunchHit", transform().Position());
  if (animator) animator->SetAnimatorTrigger("GroundHit");
  co_await kl::Seconds{KnockdownTimeout};
  if (isDead) co_return;
  if (animator) animator->SetAnimatorTrigger("StandUp");
  Invoke("Ready", standUpTime);
}
