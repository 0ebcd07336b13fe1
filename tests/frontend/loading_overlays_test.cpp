// The timed loading overlays on the virtual clock: the banner and interstitial requests each
// member makes and when, the overlay closing after 3 s, the captions, the time scale, the way
// back to the menu, the level rule of the completed-level interstitial, and the percentage bar
// that asks for one interstitial on its way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "frontend/Loading2.h"
#include "frontend/Loading3.h"
#include "frontend/LoadingAd.h"
#include "frontend/LoadingGameplay.h"
#include "frontend/LoadingHomeBtn.h"
#include "frontend/LoadingMainMenu.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui_controls.h"
#include "platform/ui_graphic.h"
#include "player/ui/UIManager.h"
#include "support/ad_screen.h"
#include "support/test_world.h"

namespace {

using Requests = std::vector<std::string>;

// A disabled overlay of type `type` on its panel, the captions, and the in-level interface
// with the "LevelComplete" screen.
std::string OverlayScene(const std::string& type, int levelCountFix = 0) {
  std::string fields = R"("fillimage": 3, "Loadingpanel": 2)";
  if (type == "Loading2" || type == "Loading3") fields += R"(, "AdLoading": 4, "Loading": 5)";
  if (type == "Loading3") fields += R"(, "levelCountFix": )" + std::to_string(levelCountFix);
  return R"({"objects": [
    {"id": 2, "name": "Panel", "components": [{"type": "RectTransform"},
      {"type": "Image", "id": 3, "imageType": "Filled", "fillAmount": 0},
      {"type": ")" +
         type + R"(", "enabled": false, )" + fields + R"(}]},
    {"id": 4, "name": "AdLoadingCaption", "active": false},
    {"id": 5, "name": "LoadingCaption"},
    {"id": 6, "name": "UI", "components": [{"type": "UIManager", "UIMenus": [
      {"UI_Name": "LevelComplete", "UI_Gameobject": 7}]}]},
    {"id": 7, "name": "LevelCompleteScreen"}
  ]})";
}

LoadingOverlay& Overlay() {
  return *kl::FindObjectOfType<LoadingOverlay>();
}

bool Active(const char* name) {
  kl::GameObject* o = kl::GameObject::Find(name);
  return o && o->ActiveInHierarchy();
}

struct OverlayCase {
  const char* type;
  const char* interstitial;  // shown 1.5 s after enabling, or nullptr
  Requests close;            // banners on screen once the 3 s are over
  bool resetsTimeScale;
  bool swapsCaptions;  // the ad-loading caption is on and the plain one off once closed
  double panelOffAt;   // s after enabling
};

TEST(LoadingOverlays, RequestsAndClosingOfEachMember) {
  const OverlayCase cases[] = {
      {"LoadingMainMenu", "level-interstitial", {}, false, false, 3},
      {"LoadingHomeBtn", "interstitial", {}, false, false, 3},
      {"LoadingGameplay", nullptr, {}, false, false, 3},
      {"Loading2", nullptr, {"+banner"}, true, true, 3},
      {"Loading3", nullptr, {}, true, true, 4},
  };
  for (const OverlayCase& c : cases) {
    SCOPED_TRACE(c.type);
    kl::test::TestWorld w;
    kl::test::AdScreen ads(w);
    AdsManager::Instance()->ShowBannerTop();
    const Requests opening = {"+rect-banner"};
    w.LoadSceneJson(OverlayScene(c.type));
    w.Frames(1);
    UIManager::instance->Get()->ShowMenu("LevelComplete");
    // A level may end in slow motion or paused; these members put time back to normal.
    if (c.resetsTimeScale) kl::Time::SetTimeScale(0);
    Overlay().SetEnabled(true);
    EXPECT_FLOAT_EQ(kl::Time::TimeScale(), 1.0f);
    w.Frames(1);
    EXPECT_EQ(ads.Seen(), opening) << "the top banner gives way to the rectangle";

    w.GameSeconds(0.5);
    const kl::Image* fill = kl::GameObject::Find("Panel")->GetComponent<kl::Image>();
    EXPECT_NEAR(fill->FillAmount(), 0.3f, 0.011f);  // 0.01 a frame
    w.GameSeconds(1.1);
    Requests expected = {};
    if (c.interstitial) expected.push_back(c.interstitial);
    expected.push_back("+rect-banner");
    EXPECT_EQ(ads.Seen(), expected);

    w.GameSeconds(1.3);  // 2.9 s
    EXPECT_TRUE(Active("Panel"));
    EXPECT_TRUE(Active("LevelCompleteScreen"));
    w.GameSeconds(0.15);
    expected.pop_back();
    expected.insert(expected.end(), c.close.begin(), c.close.end());
    EXPECT_EQ(ads.Seen(), expected);
    EXPECT_EQ(Active("LevelCompleteScreen"), std::string(c.type) != "Loading3");

    w.GameSeconds(c.panelOffAt - 3.05 - 0.1);
    EXPECT_EQ(Active("Panel"), c.panelOffAt > 3);
    w.GameSeconds(0.2);
    EXPECT_FALSE(Active("Panel"));
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
    EXPECT_EQ(Active("AdLoadingCaption"), c.swapsCaptions);
    EXPECT_EQ(Active("LoadingCaption"), !c.swapsCaptions);
    w.GameSeconds(3);
    EXPECT_EQ(ads.Seen(), expected);
  }
}

TEST(LoadingOverlays, EnablingAgainRestartsTheRoutineAndTakesTheInstance) {
  kl::test::TestWorld w;
  kl::test::AdScreen ads(w);
  w.LoadSceneJson(OverlayScene("LoadingMainMenu"));
  w.Frames(1);
  kl::GameObject* panel = kl::GameObject::Find("Panel");
  Overlay().SetEnabled(true);
  EXPECT_EQ(LoadingMainMenu::Instance->Get(), &Overlay());
  w.GameSeconds(3.1);
  ASSERT_FALSE(Active("Panel"));
  ASSERT_FALSE(ads.network().OnScreen()) << "watched while the game stood behind it";
  panel->SetActive(true);  // the overlay on it is enabled again
  w.GameSeconds(2.9);
  EXPECT_TRUE(Active("Panel"));
  w.GameSeconds(0.2);
  EXPECT_FALSE(Active("Panel"));
  EXPECT_EQ(ads.Shown(), (Requests{"level-interstitial", "level-interstitial"}))
      << "the first was closed and another loaded before the second showing";
}

TEST(LoadingOverlays, TheWayBackToTheMenuWithoutAMenuLogsItAndClosesTheOverlay) {
  kl::test::TestWorld w;
  w.LoadSceneJson(OverlayScene("Loading3"));
  w.Frames(1);
  static_cast<Loading3&>(Overlay()).MainMenuStart();
  EXPECT_FALSE(Active("Panel"));
  bool logged = false;
  for (const std::string& line : w.ErrorLines())
    logged = logged || line.find("no MainMenu instance") != std::string::npos;
  EXPECT_TRUE(logged);
}

struct LevelRuleCase {
  int levelCountFix;
  int level;
  bool interstitial;
};

TEST(LoadingOverlays, CompletedLevelInterstitialFollowsTheLevelRule) {
  const LevelRuleCase cases[] = {
      {5, 20, true},  {5, 21, false}, {5, 0, true},  {0, 0, true},
      {0, 20, false}, {-1, 21, true}, {-1, 0, true}, {3, 59, false},
  };
  for (const LevelRuleCase& c : cases) {
    SCOPED_TRACE("levelCountFix " + std::to_string(c.levelCountFix) + " level " +
                 std::to_string(c.level));
    kl::test::TestWorld w;
    kl::test::AdScreen ads(w);
    kl::Prefs::SetInt(PrefKeys::selectedlevel, c.level);
    w.LoadSceneJson(OverlayScene("Loading3", c.levelCountFix));
    w.Frames(1);
    static_cast<Loading3&>(Overlay()).CompleteLevel_ADlogic();
    w.Frames(1);
    EXPECT_EQ(ads.Shown() == Requests{"interstitial"}, c.interstitial);
    EXPECT_EQ(Active("LoadingCaption"), true);
    EXPECT_EQ(Active("AdLoadingCaption"), false);
  }
}

const char* kPercentScene = R"({"objects": [
  {"id": 1, "name": "Bar", "components": [{"type": "RectTransform"},
    {"type": "Slider", "id": 2, "maxValue": 100, "interactable": false},
    {"type": "LoadingAd", "slider": 2, "percentageText": 3}]},
  {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text", "id": 3}]}
]})";

TEST(LoadingAd, OneInterstitialInTheFrameTheCountFirstPassesFortyThenEndsPastAHundred) {
  kl::test::TestWorld w;
  kl::test::AdScreen ads(w);
  w.LoadSceneJson(kPercentScene);
  w.Frames(1);
  kl::Slider* slider = kl::FindObjectOfType<kl::Slider>();
  ASSERT_NE(slider, nullptr);
  float shownAtRequest = -1;
  for (int frame = 0; frame < 2100 && shownAtRequest < 0; ++frame) {
    if (!ads.Shown().empty()) shownAtRequest = slider->Value();
    w.Frames(1);
  }
  // The frame that asks shows the count before its step: at most 40, within one step of it.
  EXPECT_GT(shownAtRequest, 40.0f - 2 * LoadingAd::kStep);
  EXPECT_LE(shownAtRequest, 40.0f + 1e-3f);
  w.GameSeconds(1300.0 / 60);  // 0.05 a frame: past 100 after about 2000 frames of the game
  EXPECT_GT(slider->Value(), 100.0f - 2 * LoadingAd::kStep);
  EXPECT_EQ(ads.Shown(), Requests{"interstitial"});
  EXPECT_FALSE(kl::FindObjectOfType<LoadingAd>()->ad);
  slider->SetValue(50);
  w.Frames(5);
  EXPECT_FLOAT_EQ(slider->Value(), 50.0f);  // the routine has ended
}

TEST(LoadingAd, PercentageRoundsHalvesToEven) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{2.5f, "2%"}, {3.5f, "4%"}, {40.4f, "40%"}, {99.6f, "100%"}, {0, "0%"}};
  kl::test::TestWorld w;
  kl::test::AdScreen ads(w);
  w.LoadSceneJson(kPercentScene);
  w.Frames(1);
  LoadingAd* bar = kl::FindObjectOfType<LoadingAd>();
  for (const auto& c : cases) {
    bar->UpdateSlider(c.value);
    EXPECT_EQ(bar->percentageText->text, c.text) << c.value;
  }
}

}  // namespace
