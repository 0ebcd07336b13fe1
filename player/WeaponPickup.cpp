/*
 * Watches the distance to the tagged players, tells a player when the item comes into or goes out
 * of reach, and on OnPickup hands over the weapon and destroys itself. Players are looked up once,
 * at start.
 */
#include "player/WeaponPickup.h"

#include "platform/scene.h"
#include "player/PlayerCombat.h"
#include "player/audio/GlobalAudioPlayer.h"

KL_REGISTER(WeaponPickup);

void WeaponPickup::OnEnable() {
  Enabled->push_back(this);
}

void WeaponPickup::OnDisable() {
  std::erase(*Enabled, this);
}

void WeaponPickup::Start() {
  Players.clear();
  for (kl::GameObject* p : kl::GameObject::FindGameObjectsWithTag("Player"))
    Players.emplace_back(p);
}

void WeaponPickup::LateUpdate() {
  kl::Vector3 here = transform().Position();
  for (const kl::Ref<kl::GameObject>& ref : Players) {
    kl::GameObject* player = ref.Get();
    if (!player) continue;
    float d = kl::Vector3::Distance(player->transform().Position(), here);
    // The playerinRange check makes this fire once per approach, not every frame; at exactly
    // pickUpRange neither branch runs.
    if (d < pickUpRange && !playerinRange) {
      playerinRange = player;
      player->SendMessage("ItemInRange", &gameObject(), false);
      return;
    }
    if (d > pickUpRange && playerinRange) {
      player->SendMessage("ItemOutOfRange", &gameObject(), false);
      playerinRange.Reset();
    }
  }
}

void WeaponPickup::OnPickup(kl::GameObject* player) {
  if (pickupEffect) kl::Instantiate(pickupEffect, transform().Position());
  GlobalAudioPlayer::PlaySFX(SFX);
  GiveWeaponToPlayer(player);
  kl::Destroy(&gameObject());
}

void WeaponPickup::GiveWeaponToPlayer(kl::GameObject* player) {
  if (!player) return;
  if (auto* combat = player->GetComponent<PlayerCombat>()) {
    // A copy, because this component and its weapon go away with the pick-up, while the hero's
    // weapon must last and wear.
    combat->equipWeapon(std::make_shared<Weapon>(weapon));
  }
}
