#pragma once
// The hero stage: browse the six heroes, see each one's price, buy one with coins, borrow one
// for this visit by watching a rewarded ad, and choose one to play. The main menu and the ad
// rewards reach it through its single instance.
#include <memory>
#include <string>
#include <vector>

#include "frontend/HeroStageBase.h"
#include "frontend/MenuLinks.h"
#include "platform/asset.h"
#include "platform/statics.h"
#include "platform/ui_graphic.h"

class CharacterSelectionController1 : public HeroStageBase {
  KL_TYPE_DERIVED(CharacterSelectionController1, HeroStageBase)

  // The reward index that makes the hero on display choosable for this visit.
  static constexpr int kUseOnceReward = 8;

  kl::Ref<kl::GameObject> ViewAdBtn;                      ///< watch an ad to use the hero once
  std::vector<std::shared_ptr<kl::Prefab>> PlayerPrefab;  ///< hero templates, by hero index
  kl::Ref<kl::Text> Price;                                ///< the price tag's text
  kl::Ref<kl::GameObject> UnoughCoinsPanel;               ///< not-enough-coins panel

  // The single instance, set when the component first runs.
  static inline kl::Static<kl::Ref<CharacterSelectionController1>> Instance;

  // Refreshes the buttons for the hero on display: hero 0 may always be chosen; another shows
  // its price and may be chosen only when owned, otherwise it offers buy and watch-ad.
  void CheckUnlockPlayer();
  // Browse; the hero on display becomes the play template even while it is not owned.
  void NextCar();
  void PerviousCar();
  // Buys the hero on display; one coin short opens the not-enough-coins panel and hides every
  // banner.
  void BuyPlayer();
  // Asks for the rewarded ad whose reward lets the hero on display be chosen this visit.
  void WatchAdToUseOnce();
  void SelectPlayer(const std::shared_ptr<kl::Prefab>& player);
  // SelectPlayer with the hero template of that resource name (for button bindings).
  void SelectPlayerNamed(const std::string& prefabName);
  void ShowBanner();

  void Start() override;
  void OnEnable() override;
  void Update() override { coins_.Show("CharacterSelectionController1"); }

  static void Describe(kl::TypeBuilder<CharacterSelectionController1>& t) {
    t.Field("ViewAdBtn", &CharacterSelectionController1::ViewAdBtn)
        .Field("PlayerPrefab", &CharacterSelectionController1::PlayerPrefab)
        .Field("Price", &CharacterSelectionController1::Price)
        .Field("UnoughCoinsPanel", &CharacterSelectionController1::UnoughCoinsPanel)
        .Op("CheckUnlockPlayer", &CharacterSelectionController1::CheckUnlockPlayer)
        .Op("NextCar", &CharacterSelectionController1::NextCar)
        .Op("PerviousCar", &CharacterSelectionController1::PerviousCar)
        .Op("BuyPlayer", &CharacterSelectionController1::BuyPlayer)
        .Op("WatchAdToUseOnce", &CharacterSelectionController1::WatchAdToUseOnce)
        .Op("SelectPlayer", &CharacterSelectionController1::SelectPlayerNamed)
        .Op("ShowBanner", &CharacterSelectionController1::ShowBanner);
  }

 protected:
  void ShowLocked(bool locked) override;

 private:
  // The hero on display becomes the play template.
  void FollowDisplay();

  MenuLinks::CoinDisplay coins_;
};
