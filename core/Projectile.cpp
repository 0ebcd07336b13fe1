/*
 * Start sets the projectile moving, makes its collider a trigger and spawns its effect; after
 * that, trigger contacts deliver its damage to enemies.
 */
#include "core/Projectile.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"

KL_REGISTER(Projectile);
KL_REGISTER(ProjectileSpawnPos);

void Projectile::Start() {
  if (auto* body = GetComponent<kl::Rigidbody>()) {
    // The enum's number serves as the sign, so Left (1) at speed 10 moves at +10 along x. Both
    // fields must be set before Start runs.
    body->SetVelocity({speed * static_cast<float>(static_cast<int>(direction)), 0, 0});
  } else {
    kl::Log::Error("Projectile: no Rigidbody on " + gameObject().Name());
  }
  if (auto* collider = GetComponent<kl::Collider>()) {
    collider->isTrigger = true;
  } else {
    kl::Log::Error("Projectile: no Collider on " + gameObject().Name());
  }
  if (EffectOnSpawn) kl::Instantiate(EffectOnSpawn, transform().Position());
}

void Projectile::OnTriggerEnter(kl::Collider& other) {
  kl::GameObject& target = other.gameObject();
  if (!target.CompareTag("Enemy")) return;
  if (IDamagable<DamageObject>* d = DamagableOn(target)) {
    d->Hit(damage);
    if (destroyOnHit) kl::Destroy(&gameObject());
  }
}
