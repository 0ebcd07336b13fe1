/*
 * Puts the globally stored portrait on the image once at start; without one, the image is left
 * alone.
 */
#include "player/ui/HUDPlayerPortrait.h"

#include "core/GlobalPlayerData.h"

KL_REGISTER(HUDPlayerPortrait);

void HUDPlayerPortrait::Start() {
  kl::Image* image = playerPortrait.Get();
  const std::shared_ptr<kl::Sprite>& portrait = *GlobalPlayerData::PlayerHUDPortrait;
  if (image && portrait) image->overrideSprite = portrait;
}
