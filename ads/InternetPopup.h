#pragma once
// Shows a connection warning while the device has no network, checking now and every 5 seconds
// of game time for as long as it exists. The panel survives scene changes.
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui_graphic.h"

class InternetPopup : public kl::Component {
  KL_TYPE(InternetPopup)
 public:
  kl::Ref<kl::Text> popupText;
  kl::Ref<kl::GameObject> popupPanel;

  void Start() override;
  void CheckInternetConnection();
  void ShowPopup(const std::string& message);
  void HidePopup();

  static void Describe(kl::TypeBuilder<InternetPopup>& t) {
    t.Field("popupText", &InternetPopup::popupText)
        .Field("popupPanel", &InternetPopup::popupPanel)
        .Op("CheckInternetConnection", &InternetPopup::CheckInternetConnection)
        .Op("HidePopup", &InternetPopup::HidePopup);
  }
};
