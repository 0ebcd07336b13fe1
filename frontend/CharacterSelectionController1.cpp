/*
 * Drives the full hero stage on top of the base class's browsing and buying. Each successful step
 * first copies the shown hero's template into GlobalPlayerData::Player1Prefab and then refreshes
 * price and buttons, so the play template follows the display whether or not the hero is owned.
 * The direct selection methods write that same shared template without moving the display.
 */
#include "frontend/CharacterSelectionController1.h"

#include "ads/AdsManager.h"
#include "core/Economy.h"
#include "core/GlobalPlayerData.h"
#include "core/PrefKeys.h"
#include "frontend/AdRewardScreens.h"
#include "frontend/HeroCatalog.h"
#include "platform/log.h"

KL_REGISTER(CharacterSelectionController1);

void CharacterSelectionController1::OnEnable() {
  CheckUnlockPlayer();
  ShowCurrentModel();
}

void CharacterSelectionController1::ShowLocked(bool locked) {
  HeroStageBase::ShowLocked(locked);
  Switch(ViewAdBtn, locked);
}

void CharacterSelectionController1::CheckUnlockPlayer() {
  // Returns before the price is written, so the text keeps the value of the hero shown before.
  if (currentplayer == 0) {
    ShowLocked(false);
    return;
  }
  if (currentplayer < 0 || static_cast<size_t>(currentplayer) >= kHeroes.size()) return;
  const auto index = static_cast<size_t>(currentplayer);
  const Economy* economy = Economy::Get();
  if (Price && economy) Price->text = CoinText(economy->heroes[index].price);
  ShowLocked(!IsFlagSet(kHeroes[index].key));
}

void CharacterSelectionController1::FollowDisplay() {
  // The cast turns a negative index into a huge one, so this single comparison rejects both ends;
  // the previous template then stays in place.
  if (static_cast<size_t>(currentplayer) < PlayerPrefab.size())
    GlobalPlayerData::Player1Prefab = PlayerPrefab[static_cast<size_t>(currentplayer)];
  else
    kl::Log::Error("CharacterSelectionController1: no hero template for hero " +
                   std::to_string(currentplayer));
}

void CharacterSelectionController1::NextCar() {
  // A refused step changes neither template nor buttons.
  if (!Browse(+1)) return;
  FollowDisplay();
  CheckUnlockPlayer();
}

void CharacterSelectionController1::PerviousCar() {
  if (!Browse(-1)) return;
  FollowDisplay();
  CheckUnlockPlayer();
}

void CharacterSelectionController1::BuyPlayer() {
  // Any other purchase outcome ends here without touching the panel or the banners.
  if (Buy() != Purchase::TooFewCoins) return;
  Switch(UnoughCoinsPanel, true);
  AdsManager::Instance()->HideAllBannerAds();
}

void CharacterSelectionController1::WatchAdToUseOnce() {
  AdsManager::Instance()->ShowRewardBasedVideo(kUseOnceReward);
}

void CharacterSelectionController1::SelectPlayer(const std::shared_ptr<kl::Prefab>& player) {
  GlobalPlayerData::Player1Prefab = player;
}

void CharacterSelectionController1::SelectPlayerNamed(const std::string& prefabName) {
  std::shared_ptr<kl::Prefab> player = kl::Resources::Load<kl::Prefab>(prefabName);
  if (!player) {
    kl::Log::Error("CharacterSelectionController1: no hero template " + prefabName);
    return;
  }
  SelectPlayer(player);
}

void CharacterSelectionController1::ShowBanner() {
  AdsManager::Instance()->ShowBannerTop();
}

void CharacterSelectionController1::Start() {
  Instance = this;
  InstallAdRewardScreens();
}
