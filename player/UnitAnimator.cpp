/*
 * Carries orders from the unit's code to its animation controller and events from the clips back
 * to the unit. The component sits on the model, so Unit() finds the parent object that holds the
 * combat code and the body; hits, effects, projectiles and pushes go through it. Pushing and
 * flickering run as routines over several frames, and the flicker ends by destroying the unit.
 * currentDirection must be kept up to date from outside, since a push takes its sign from it.
 */
#include "player/UnitAnimator.h"

#include <cmath>

#include "core/IAnimatedUnit.h"
#include "core/MathUtilities.h"
#include "core/Projectile.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/PlayerCombat.h"
#include "player/audio/GlobalAudioPlayer.h"
#include "player/camera/CamShake.h"

KL_REGISTER(UnitAnimator);

void UnitAnimator::Describe(kl::TypeBuilder<UnitAnimator>& t) {
  t.Field("currentDirection", &UnitAnimator::currentDirection)
      .Field("DustEffectLand", &UnitAnimator::DustEffectLand)
      .Field("DustEffectJump", &UnitAnimator::DustEffectJump)
      .Field("HitEffect", &UnitAnimator::HitEffect)
      .Field("DefendEffect", &UnitAnimator::DefendEffect)
      .Field("animator", &UnitAnimator::animator)
      .Field("isplayer", &UnitAnimator::isplayer)
      .Op("SetAnimatorTrigger", &UnitAnimator::SetAnimatorTrigger)
      .Op("SetDirection", &UnitAnimator::SetDirection)
      .Op("Ready", &UnitAnimator::Ready)
      .Op("Check4Hit", &UnitAnimator::Check4Hit)
      .Op("PlaySFX", &UnitAnimator::PlaySFX)
      .Op("CamShake", &UnitAnimator::CamShake)
      .Op("SpawnProjectile", &UnitAnimator::SpawnProjectile)
      .Op("ShowHitEffect", &UnitAnimator::ShowHitEffect)
      .Op("ShowDefendEffect", &UnitAnimator::ShowDefendEffect)
      .Op("ShowDustEffectLand", &UnitAnimator::ShowDustEffectLand)
      .Op("ShowDustEffectJump", &UnitAnimator::ShowDustEffectJump)
      .Op("AddForce", &UnitAnimator::AddForce)
      .Op("FlickerCoroutine", &UnitAnimator::FlickerCoroutine);
}

void UnitAnimator::Awake() {
  if (!animator) animator = GetComponent<kl::Animator>();
  kl::Transform* parent = transform().Parent();
  isplayer = parent && parent->gameObject().CompareTag("Player");
  // Overrides any value set earlier, until the hero's FixedUpdate copies its own direction in.
  currentDirection = DIRECTION::Right;
}

kl::GameObject* UnitAnimator::Unit() const {
  kl::Transform* parent = transform().Parent();
  // With no parent, the model object stands in for the unit itself.
  return parent ? &parent->gameObject() : &gameObject();
}

void UnitAnimator::SetAnimatorTrigger(const std::string& name) {
  if (kl::Animator* a = animator.Get()) a->SetTrigger(name);
}

void UnitAnimator::SetAnimatorBool(const std::string& name, bool state) {
  if (kl::Animator* a = animator.Get()) a->SetBool(name, state);
}

void UnitAnimator::SetAnimatorFloat(const std::string& name, float value) {
  if (kl::Animator* a = animator.Get()) a->SetFloat(name, value);
}

void UnitAnimator::Ready() {
  // A timed action (an attack, a flinch, a block) ends by the Ready it scheduled. Its clip ends
  // in the same frame or the next, when a chained attack may already have started: that clip's
  // Ready must not end the next action, so it is passed on only when no Ready is scheduled.
  auto* unit = Unit()->GetComponent<IAnimatedUnit>();
  // IsInvoking is asked through kl::Component, hence the cast; a unit that is no component gets
  // Ready straight away.
  auto* component = dynamic_cast<kl::Component*>(unit);
  if (unit && !(component && component->IsInvoking("Ready"))) unit->Ready();
}

void UnitAnimator::Check4Hit() {
  kl::GameObject* unit = Unit();
  if (auto* animated = unit->GetComponent<IAnimatedUnit>()) {
    // Any unit with the interface is served alike; isplayer only picks the wording of the log
    // message.
    animated->CheckForHit();
  } else if (isplayer) {
    kl::Log::Info("no player combat component found on gameObject: " + unit->Name());
  } else {
    kl::Log::Info("no enemy AI component found on gameObject: " + unit->Name());
  }
}

void UnitAnimator::Spawn(const std::shared_ptr<kl::Prefab>& effect, float height) {
  if (!effect) return;
  // Height is measured from the unit's origin, not the model's; an unset effect simply spawns
  // nothing.
  kl::Instantiate(effect, Unit()->transform().Position() + kl::Vector3(0, height, 0));
}

void UnitAnimator::ShowHitEffect() {
  Spawn(HitEffect, 1.6f);
}
void UnitAnimator::ShowDefendEffect() {
  Spawn(DefendEffect, 1.3f);
}
void UnitAnimator::ShowDustEffectLand() {
  Spawn(DustEffectLand, 0.13f);
}
void UnitAnimator::ShowDustEffectJump() {
  Spawn(DustEffectJump, 0.13f);
}

void UnitAnimator::PlaySFX(const std::string& sfxName) {
  GlobalAudioPlayer::PlaySFXAtPosition(sfxName, transform().Position() + kl::Vector3(0, 1, 0));
}

void UnitAnimator::CamShake(float intensity) {
  ::CamShake::ShakeMainCamera(intensity);
}

void UnitAnimator::SpawnProjectile(const std::string& name) {
  kl::GameObject* instance = kl::Instantiate(kl::Resources::Load<kl::Prefab>(name), {});
  if (!instance) return;
  auto* combat = Unit()->GetComponent<PlayerCombat>();
  if (!combat) return;
  if (auto* projectile = instance->GetComponent<Projectile>()) {
    projectile->direction = combat->currentDirection;
    // An unarmed hero leaves the projectile's own damage in place. The inflictor is set afterwards
    // because this copy would overwrite it.
    if (combat->currentWeapon) projectile->damage = combat->currentWeapon->damageObject;
    projectile->damage.inflictor = Unit();
  }
  kl::GameObject* bone = combat->weaponBone.Get();
  if (!bone) return;
  // A spawn marker below the weapon bone gives the exact starting point; without one the bone
  // itself serves.
  auto* marker = bone->GetComponentInChildren<ProjectileSpawnPos>();
  kl::Transform& at = marker ? marker->transform() : bone->transform();
  instance->transform().SetPosition(at.Position());
}

void UnitAnimator::AddForce(float force) {
  StartRoutine("AddForce", Push(force));
}

kl::Routine UnitAnimator::Push(float force) {
  // Read once, so turning round during the push does not reverse it.
  float s = static_cast<float>(currentDirection);
  // Held as a reference that is checked on each pass, since the body may go away between waits.
  kl::Ref<kl::Rigidbody> body = Unit()->GetComponent<kl::Rigidbody>();
  float t = 0;
  do {
    co_await kl::NextFixedStep{};
    if (kl::Rigidbody* rb = body.Get()) {
      float v = kl::Lerp(force, rb->Velocity().y, MathUtilities::Sinerp(0, 1, t));
      rb->SetVelocity(kl::Vector3(s * v, 0, 0));
    }
    // With a 0.02 s step t grows by 0.16 a pass, so the push takes seven passes: 0.96 after six,
    // 1.12 after seven.
    t += kl::Time::FixedDeltaTime() * 8;
    co_await kl::NextFrame{};
  } while (t < 1);
}

void UnitAnimator::FlickerCoroutine(float delayBeforeStart) {
  StartRoutine(Flicker(delayBeforeStart));
}

kl::Routine UnitAnimator::Flicker(float delayBeforeStart) {
  co_await kl::Seconds{delayBeforeStart};
  std::vector<kl::Ref<kl::Renderer>> renderers;
  for (kl::Renderer* r : gameObject().GetComponentsInChildren<kl::Renderer>(true)) {
    renderers.emplace_back(r);
  }
  if (renderers.empty()) {
    // Nothing to blink, so the unit goes at once instead of after two more seconds.
    kl::Destroy(Unit());
    co_return;
  }
  float t = 0;
  while (t < 1) {
    // The clamp keeps the rate between 15 and 35 radians/s; the sine's sign then switches the
    // renderers on and off.
    float rate = 15 + 20 * kl::Clamp01(MathUtilities::Coserp(0, 1, t));
    bool shown = std::sin(kl::Time::GameTime() * rate) > 0;
    for (auto& r : renderers) {
      if (r) r->SetEnabled(shown);
    }
    t += kl::Time::DeltaTime() * 0.5f;
    co_await kl::NextFrame{};
  }
  // The last blink may have left them shown, so they are hidden before the unit is destroyed.
  for (auto& r : renderers) {
    if (r) r->SetEnabled(false);
  }
  kl::Destroy(Unit());
}
