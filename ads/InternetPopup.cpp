/*
 * A repeating check shows or hides the panel by network state; an unset text or panel is skipped.
 */
#include "ads/InternetPopup.h"

#include "ads/AdsManager.h"
#include "platform/log.h"
#include "platform/scene.h"

KL_REGISTER(InternetPopup);

void InternetPopup::Start() {
  if (popupPanel) kl::DontDestroyOnLoad(popupPanel.Get());
  InvokeRepeating("CheckInternetConnection", 0.0f, 5.0f);
}

void InternetPopup::CheckInternetConnection() {
  if (AdsManager::InternetReachable()) {
    HidePopup();
  } else {
    ShowPopup("Please Check Your Internet Connection!");
  }
}

// The text is set before the panel is activated, so it opens with the current message.
void InternetPopup::ShowPopup(const std::string& message) {
  if (popupText) popupText->text = message;
  if (popupPanel) popupPanel->SetActive(true);
}

void InternetPopup::HidePopup() {
  if (popupPanel) popupPanel->SetActive(false);
}
