/*
 * Checks the distance to each known hero every LateUpdate, with no collider involved; the first
 * one in range takes the pick-up, which then destroys itself.
 */
#include "level/HealthPickup.h"

#include "core/HealthSystem.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "player/audio/GlobalAudioPlayer.h"

KL_REGISTER(HealthPickup);

void HealthPickup::OnEnable() {
  Enabled->push_back(this);
}

void HealthPickup::OnDisable() {
  std::erase(*Enabled, this);
}

void HealthPickup::Start() {
  // Replaces whatever the list held; heroes created after this point are not noticed.
  Players.clear();
  for (kl::GameObject* hero : kl::GameObject::FindGameObjectsWithTag("Player"))
    Players.emplace_back(hero);
}

void HealthPickup::LateUpdate() {
  // Stops a pick-up already marked for destruction from being taken twice.
  if (gameObject().IsBeingDestroyed()) return;
  for (const auto& hero : Players) {
    if (!hero) continue;
    float d = kl::Vector3::Distance(hero->transform().Position(), transform().Position());
    if (d < pickUpRange) {
      AddHealthToPlayer(hero);
      return;
    }
  }
}

void HealthPickup::AddHealthToPlayer(kl::GameObject* player) {
  if (HealthSystem* health = player->GetComponent<HealthSystem>()) {
    // Health never passes the maximum: 9 + 5 with a MaxHp of 10 gives 10.
    health->CurrentHp = kl::Clamp(health->CurrentHp + RestoreHP, 0, health->MaxHp);
    health->SendUpdateEvent();
  } else {
    kl::Log::Info(player->Name() + " has no HealthSystem component to take the health pickup");
  }
  // Reached in both cases, so the pick-up is used up even by a hero with full health or no
  // HealthSystem.
  if (pickupEffect) kl::Instantiate(pickupEffect, transform().Position());
  GlobalAudioPlayer::PlaySFXAtPosition(pickupSFX, transform().Position());
  kl::Destroy(&gameObject());
}
