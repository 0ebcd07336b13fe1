/*
 * Answers a hit with a sound, the remains, perhaps an item, and the object's removal, each
 * governed by its own field. Start sets the layer that enemy attacks may include in their hit
 * mask.
 */
#include "level/BreakableObject.h"

#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "player/audio/GlobalAudioPlayer.h"

KL_REGISTER(BreakableObject);

void BreakableObject::Start() {
  gameObject().SetLayer(kl::Layers::NameToLayer("DestroyableObject"));
}

void BreakableObject::Hit(DamageObject d) {
  kl::Vector3 here = transform().Position();
  GlobalAudioPlayer::PlaySFXAtPosition(hitSFX, here);
  if (destroyedGO) {
    kl::GameObject* remains = kl::Instantiate(destroyedGO, here);
    kl::GameObject* attacker = d.inflictor.Get();
    if (remains && orientToImpactDir && attacker) {
      // An attacker at x 5 and an object at x 3 turn the remains toward +z; an attacker at a
      // smaller x gives -z.
      float z = attacker->transform().Position().x >= here.x ? 1.0f : -1.0f;
      remains->transform().SetRotation(kl::Quaternion::LookRotation({0, 0, z}));
    }
  }
  // The draw is a whole number from 0 to 99, so a chance of 100 always drops and 0 never does.
  if (spawnItem && static_cast<float>(kl::Random::Range(0, 100)) < spawnChance) {
    if (kl::GameObject* item = kl::Instantiate(spawnItem, here)) {
      if (auto* body = item->GetComponent<kl::Rigidbody>()) body->SetVelocity({0, 8, 0});
    }
  }
  if (destroyOnHit) kl::Destroy(&gameObject());
}
