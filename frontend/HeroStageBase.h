#pragma once
// What every hero-selection screen shares: the hero models on the stage, the browse, buy and
// choose buttons, the price tag, the hero on display, and the browsing and buying rules. The
// full hero stage (CharacterSelectionController1) and the reduced screens
// (CharacterSelectionController, Playerselection) build on it.
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

class HeroStageBase : public kl::Component {
  KL_TYPE(HeroStageBase)

  std::vector<kl::Ref<kl::GameObject>> Players;  ///< hero display models, by hero index
  kl::Ref<kl::GameObject> perviousBtn;           ///< browse to the previous hero
  kl::Ref<kl::GameObject> nextBtn;               ///< browse to the next hero
  kl::Ref<kl::GameObject> buyBtn;                ///< buy the hero on display
  kl::Ref<kl::GameObject> Selectbtn;             ///< choose the hero on display
  int currentplayer = 0;                         ///< index of the hero on display
  kl::Ref<kl::GameObject> PlayerPrice;           ///< price tag

  static void Describe(kl::TypeBuilder<HeroStageBase>& t) {
    t.Field("Players", &HeroStageBase::Players)
        .Field("perviousBtn", &HeroStageBase::perviousBtn)
        .Field("nextBtn", &HeroStageBase::nextBtn)
        .Field("buyBtn", &HeroStageBase::buyBtn)
        .Field("Selectbtn", &HeroStageBase::Selectbtn)
        .Field("currentplayer", &HeroStageBase::currentplayer)
        .Field("PlayerPrice", &HeroStageBase::PlayerPrice);
  }

 protected:
  // NoPrice: the economy did not load (logged); nothing changes.
  enum class Purchase { Bought, TooFewCoins, NoSuchHero, NoPrice };

  static void Switch(const kl::Ref<kl::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
  }
  // Activates the model of the hero on display (others are left as they are).
  void ShowCurrentModel();
  // Moves the display `step` (+1 or -1) heroes: every model off, the new one on, the browse
  // button of the other direction on. At the end of the list only the browse button of this
  // direction goes off and the display stays; returns whether the display moved.
  bool Browse(int step);
  // The buttons for a hero that is locked (buy and price tag shown, choose hidden) or that may be
  // chosen (the reverse).
  virtual void ShowLocked(bool locked);
  // Buys the hero on display: the free hero is simply marked owned; another is bought when
  // `coins` covers its price (the economy's), which is deducted. Either way the buttons follow.
  Purchase Buy();
};
