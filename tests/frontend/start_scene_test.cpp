// The start scene on the virtual clock: the privacy panel of the first run, its acceptance by
// the player or by time, the first-run defaults, the loading bar, the request for the menu
// scene 10 s after the loading panel shows and the app-open ad 9 s after the scene starts.
#include <gtest/gtest.h>

#include <string>

#include "ads/AppopenManager.h"
#include "core/PrefKeys.h"
#include "engine/core/app_state.h"
#include "frontend/Links.h"
#include "frontend/SplashController.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui_controls.h"
#include "platform/ui_graphic.h"
#include "support/test_world.h"

namespace {

// The start scene loaded from the build list, with the time its controller first ran.
class StartScene {
 public:
  explicit StartScene(kl::test::TestWorld& w) : w_(w) {
    kl::SceneManager::LoadScene("Start");
    EXPECT_TRUE(w.RunUntil([] { return kl::FindObjectOfType<SplashController>() != nullptr; }, 1));
    splash_ = kl::FindObjectOfType<SplashController>();
    w.Frames(1);  // the scene's first frame: the controller's first run
    start_ = kl::Time::GameTime();
  }

  SplashController& splash() { return *splash_; }
  // Runs frames until `seconds` have passed since the controller first ran.
  void RunTo(double seconds) {
    w_.RunUntil([&] { return Elapsed() >= seconds - 1e-4; }, seconds + 1);
  }
  double Elapsed() const { return kl::Time::GameTime() - start_; }

  // The menu scene (build index 1) was asked for. It is not part of this build, so the request
  // shows as the load's error line; once it exists, as the active scene.
  bool MenuRequested() const {
    if (kl::SceneManager::ActiveSceneName() == "CharacterSelection") return true;
    for (const std::string& line : w_.ErrorLines())
      if (line.find("CharacterSelection") != std::string::npos) return true;
    return false;
  }
  // Runs until the menu is requested; returns the seconds since start (or -1).
  double RunUntilMenu(double limit) {
    return w_.RunUntil([&] { return MenuRequested(); }, limit) ? Elapsed() : -1;
  }
  // App-open showings asked for, as the log shows them (none is loaded before the ad start-up).
  int AppOpenRequests() const {
    int n = 0;
    for (const std::string& line : w_.LogLines())
      n += line.find("App open ad is not ready yet.") != std::string::npos ||
           line.find("Showing app open ad.") != std::string::npos;
    return n;
  }

 private:
  kl::test::TestWorld& w_;
  SplashController* splash_ = nullptr;
  double start_ = 0;
};

bool PanelActive(kl::Ref<kl::GameObject>& panel) {
  return panel && panel->ActiveInHierarchy();
}

void ExpectFirstRunDefaults() {
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::privacy), 1);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::unlocklevel), 0);  // level 0 of mode 1
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::unlocklevelMode2), 20);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::unlocklevelMode3), 40);
  EXPECT_FLOAT_EQ(kl::Prefs::GetFloat(PrefKeys::MusicVolume), 0.5f);
  EXPECT_FLOAT_EQ(kl::Prefs::GetFloat(PrefKeys::SoundVolume), 0.5f);
}

struct LaunchCase {
  const char* name;
  int privacy;        // stored before launch
  double acceptAt;    // the player taps accept (s), or < 0
  double acceptedAt;  // when the defaults are first written (s), or < 0 when stored already
  double menuAt;      // when the menu is requested (s)
};

TEST(StartScene, PrivacyAcceptanceDefaultsAndTheMenuRequest) {
  const LaunchCase cases[] = {
      {"accept at 14 s", 0, 14, 14, 24},
      {"accept at 20 s", 0, 20, 20, 30},
      {"no answer", 0, -1, 25, 35},
      {"accepted before", 1, -1, -1, 10},
  };
  const double frame = 1.0 / 60;
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.name);
    kl::test::TestWorld w;
    if (c.privacy) kl::Prefs::SetInt(PrefKeys::privacy, c.privacy);
    StartScene start(w);
    SplashController& splash = start.splash();
    EXPECT_EQ(PanelActive(splash.privacyPolicy), c.privacy == 0);
    EXPECT_EQ(PanelActive(splash.loadingPanel), c.privacy != 0);

    if (c.acceptAt >= 0) {
      start.RunTo(c.acceptAt);
      EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::privacy));
      splash.AcceptPrivacyPolicy();
    }
    if (c.acceptedAt >= 0) {
      start.RunTo(c.acceptedAt - 0.1);
      EXPECT_EQ(kl::Prefs::HasKey(PrefKeys::privacy), c.acceptAt >= 0);
      start.RunTo(c.acceptedAt + frame);
      ExpectFirstRunDefaults();
      EXPECT_FALSE(PanelActive(splash.privacyPolicy));
      EXPECT_TRUE(PanelActive(splash.loadingPanel));
    }
    // A tap does not cancel the automatic acceptance: it rewrites the defaults at 25 s unless
    // the menu came first.
    if (c.acceptAt >= 0 && c.menuAt > 25) {
      kl::Prefs::SetFloat(PrefKeys::MusicVolume, 0.9f);
      start.RunTo(25 + frame);
      EXPECT_FLOAT_EQ(kl::Prefs::GetFloat(PrefKeys::MusicVolume), 0.5f);
    }

    start.RunTo(c.menuAt - 0.05);
    EXPECT_FALSE(start.MenuRequested());
    EXPECT_NEAR(start.RunUntilMenu(1), c.menuAt, 2 * frame);
  }
}

TEST(StartScene, AppOpenAdAtNineSecondsWhateverThePanel) {
  for (int privacy : {0, 1}) {
    SCOPED_TRACE("privacy " + std::to_string(privacy));
    kl::test::TestWorld w;
    kl::Prefs::SetInt(PrefKeys::privacy, privacy);
    StartScene start(w);
    start.RunTo(8.95);
    EXPECT_EQ(start.AppOpenRequests(), 0);
    start.RunTo(9.02);
    EXPECT_EQ(start.AppOpenRequests(), 1);
    start.RunTo(20);
    EXPECT_EQ(start.AppOpenRequests(), 1);
  }
}

TEST(StartScene, NothingScheduledSurvivesTheScene) {
  kl::test::TestWorld w;
  StartScene start(w);
  start.RunTo(5);
  w.LoadSceneJson(R"({"objects": [{"name": "Menu"}]})", "Menu");
  start.RunTo(40);
  EXPECT_EQ(start.AppOpenRequests(), 0);
  EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::privacy));
  EXPECT_FALSE(start.MenuRequested());
}

TEST(StartScene, LoadingBarFillsByAThousandthAFrameUpToFull) {
  kl::test::TestWorld w;
  kl::Prefs::SetInt(PrefKeys::privacy, 1);
  StartScene start(w);
  kl::Image* fill = nullptr;
  for (kl::Image* image : start.splash().loadingPanel->GetComponentsInChildren<kl::Image>())
    if (image->imageType == kl::ImageType::Filled) fill = image;
  ASSERT_NE(fill, nullptr);
  const float before = fill->FillAmount();
  w.Frames(100);
  EXPECT_NEAR(fill->FillAmount() - before, 0.1f, 1e-4f);
  // The menu scene replaces this one 10 s in, before a thousandth a frame fills the bar: the
  // cap is seen from a nearly full bar.
  fill->SetFillAmount(0.995f);
  w.Frames(10);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
}

TEST(StartScene, ReadButtonOpensThePrivacyPolicyOfTheLinksAssetAndAcceptButtonAccepts) {
  kl::test::TestWorld w;
  StartScene start(w);
  const Links* links = Links::Get();
  ASSERT_NE(links, nullptr);
  EXPECT_TRUE(links->privacyPolicy.starts_with("https://"));
  auto press = [](const char* path) {
    kl::GameObject* button = kl::GameObject::Find(path);
    ASSERT_NE(button, nullptr) << path;
    for (const kl::Call& call : button->GetComponent<kl::Button>()->onClick)
      call.Run();
  };
  press("/Canvas/PrivacyPolicy/ReadButton");
  const auto& opened = kl::engine::AppState::Get().opened;
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], links->privacyPolicy);
  EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::privacy));  // reading is not accepting
  press("/Canvas/PrivacyPolicy/AcceptButton");
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::privacy), 1);
}

}  // namespace
