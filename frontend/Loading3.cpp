/*
 * Closes the result screen in two timed steps, AfterWait and then MainMenuStart, before handing
 * control to the main menu. The ad check is a separate operation that reads the stored level
 * number.
 */
#include "frontend/Loading3.h"

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "frontend/MainMenu.h"
#include "frontend/SwitchObject.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "player/ui/UIManager.h"

KL_REGISTER(Loading3);

void Loading3::BeforeRoutine() {
  SetFill(0);
  kl::Time::SetTimeScale(1);
}

void Loading3::AfterWait() {
  Ads().HideAdmobBannerRectangle();
  if (UIManager* ui = UIManager::instance->Get()) {
    ui->CloseMenu("LevelComplete");
  } else {
    kl::Log::Error("Loading3: no UIManager instance to close \"LevelComplete\"");
  }
  // The panel stays up during this delay; MainMenuStart takes it down. The call goes by name, so
  // the string must match the operation registered in Describe.
  Invoke("MainMenuStart", kMainMenuDelay);
}

void Loading3::MainMenuStart() {
  SwitchObject(Loadingpanel, false, "Loading3.Loadingpanel");
  SetFill(0);
  SwitchObject(AdLoading, true, "Loading3.AdLoading");
  SwitchObject(Loading, false, "Loading3.Loading");
  MainMenu* menu = MainMenu::instance->Get();
  if (!menu) {
    kl::Log::Error("Loading3: no MainMenu instance for InitMainMenu");
    return;
  }
  const kl::OpInfo* init = menu->Type().FindOp("InitMainMenu");
  if (!init) {
    kl::Log::Error("Loading3: MainMenu has no InitMainMenu");
    return;
  }
  init->invoke(menu, {});
}

void Loading3::CompleteLevel_ADlogic() {
  // Widened to long long so that the remainder by -1 cannot overflow, even for the lowest int.
  const long long level = kl::Prefs::GetInt(PrefKeys::selectedlevel);
  // With levelCountFix 3, levels 0, 3 and 6 qualify and 4 does not. Zero is handled apart because
  // a remainder by zero is undefined.
  const bool selected = levelCountFix == 0 ? level == 0 : level % levelCountFix == 0;
  if (!selected) return;
  Ads().ShowInterstitial();
  SwitchObject(AdLoading, false, "Loading3.AdLoading");
  SwitchObject(Loading, true, "Loading3.Loading");
}
