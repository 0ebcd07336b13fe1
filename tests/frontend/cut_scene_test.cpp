// The cut-scene scene on the virtual clock: which cut-scene plays for the boss keys, for how
// long, the "LevelComplete" screen that replaces it, the flags it clears, the intro with its
// skip button, and the intro's van that opens its door when it has come 47 path units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "frontend/AnimationScenecontroller.h"
#include "frontend/ContinuousRotation.h"
#include "frontend/FirstCutScene.h"
#include "frontend/PathCart.h"
#include "frontend/SwingAnimation.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "player/ui/UIManager.h"
#include "support/ad_screen.h"
#include "support/test_world.h"

namespace {

// The interface hierarchy a level leaves behind (it survives the load), then the cut-scene
// scene from the build list, started.
class CutScene {
 public:
  // Preferences must be set before this is built, because the scene starts and picks its cut-scene
  // in here. The world is kept by reference and has to outlive the object.
  explicit CutScene(kl::test::TestWorld& w) : w_(w) {
    w.LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "UI", "components": [{"type": "UIManager", "UIMenus": [
        {"UI_Name": "HUD", "UI_Gameobject": 2}, {"UI_Name": "LevelComplete", "UI_Gameobject": 3}]}],
       "children": [{"id": 2, "name": "HudScreen"}, {"id": 3, "name": "LevelCompleteScreen"}]}
    ]})",
                    "Level");
    w.Frames(1);
    UIManager::instance->Get()->ShowMenu("HUD");
    kl::SceneManager::LoadScene("AnimationScene");
    // The load does not finish inside LoadScene, so frames run until the controller has registered
    // itself. The start time is taken right after that, and every later time counts from it.
    EXPECT_TRUE(w.RunUntil([] { return *AnimationScenecontroller::Instance; }, 1));
    controller_ = AnimationScenecontroller::Instance->Get();
    start_ = kl::Time::GameTime();
  }

  AnimationScenecontroller& controller() { return *controller_; }
  // Takes a time since the scene's start, not a duration: RunTo(4.95) followed by RunTo(5.05)
  // advances about 0.1 s. The 1e-4 keeps a rounding error from costing one more frame, and the
  // second argument bounds the wait.
  void RunTo(double seconds) {
    w_.RunUntil([&] { return kl::Time::GameTime() - start_ >= seconds - 1e-4; }, seconds + 1);
  }
  // The indices of the cut-scenes that are on.
  std::vector<int> Playing() const {
    // The indices come out in ascending order, so the result can be compared directly with a list
    // such as {1}. An empty list means that no cut-scene is on.
    std::vector<int> on;
    for (size_t i = 0; i < controller_->Animations.size(); ++i) {
      if (controller_->Animations[i]->ActiveInHierarchy()) on.push_back(static_cast<int>(i));
    }
    return on;
  }
  // This works after the scene change only because the interface hierarchy survives the load.
  static bool ScreenActive(const char* name) {
    return UIManager::instance->Get()->Screen(name)->ActiveInHierarchy();
  }

 private:
  kl::test::TestWorld& w_;
  AnimationScenecontroller* controller_ = nullptr;
  double start_ = 0;
};

// The members come in pairs, one for each boss: its finish text and its opened flag. A case can
// therefore stop early, as {"yes", 0, "yes", 1} sets two pairs and leaves the third at its
// defaults.
struct BossKeys {
  const char* first = "";
  int opened = 0;
  const char* second = "";
  int opened1 = 0;
  const char* third = "";
  int opened2 = 0;
};

struct CutSceneCase {
  const char* name;
  BossKeys keys;
  std::vector<int> first;        // playing from the start
  std::vector<int> afterFive;    // playing from 5 s on
  // The checks below know only 5, 12 and a negative value. Another time would need its own pair of
  // checks around it.
  double levelCompleteAt;        // s, or < 0 when it never shows
  std::vector<int> openedAfter;  // Opened, Opened1, Opened2
};

TEST(CutSceneScene, PlaysTheDueBossCutSceneOnceThenShowsLevelComplete) {
  // A cut-scene is due when its text is exactly "yes" and its flag is 1, and the earlier boss goes
  // first. With both of the first two due, cut-scene 1 plays and only Opened is cleared, so {0, 1,
  // 0} leaves the second still due. The last boss shows 3 up to 5 s and then 4 up to 12 s.
  const CutSceneCase cases[] = {
      {"first boss", {"yes", 1}, {1}, {}, 5, {0, 0, 0}},
      {"second boss, first seen", {"yes", 0, "yes", 1}, {2}, {}, 5, {0, 0, 0}},
      {"first wins over second", {"yes", 1, "yes", 1}, {1}, {}, 5, {0, 1, 0}},
      {"last boss in two parts", {"yes", 0, "yes", 0, "yes", 1}, {3}, {4}, 12, {0, 0, 0}},
      {"flag not exactly yes", {"Yes", 1}, {}, {}, -1, {1, 0, 0}},
      {"nothing due", {"yes", 0, "yes", 0, "yes", 0}, {}, {}, -1, {0, 0, 0}},
  };
  for (const CutSceneCase& c : cases) {
    SCOPED_TRACE(c.name);
    kl::test::TestWorld w;
    kl::test::AdScreen ads(w);
    // Several kinds of banner are put up first, so that the check below can tell which one the
    // scene leaves on.
    AdsManager::Instance()->ShowBannerTop();
    AdsManager::Instance()->ShowBannerRectangle();
    AdsManager::Instance()->ShowAdmobAdaptiveBannerTop();
    kl::Prefs::SetText(PrefKeys::FirstBossFinish, c.keys.first);
    kl::Prefs::SetInt(PrefKeys::Opened, c.keys.opened);
    kl::Prefs::SetText(PrefKeys::SecondBossFinish, c.keys.second);
    kl::Prefs::SetInt(PrefKeys::Opened1, c.keys.opened1);
    kl::Prefs::SetText(PrefKeys::ThirdBossFinish, c.keys.third);
    kl::Prefs::SetInt(PrefKeys::Opened2, c.keys.opened2);
    CutScene scene(w);
    EXPECT_EQ(scene.Playing(), c.first);
    // The flags are read before the cut-scene has run, which shows that they are cleared at its
    // start and not at its end.
    EXPECT_EQ(
        std::vector<int>({kl::Prefs::GetInt(PrefKeys::Opened), kl::Prefs::GetInt(PrefKeys::Opened1),
                          kl::Prefs::GetInt(PrefKeys::Opened2)}),
        c.openedAfter);
    EXPECT_EQ(ads.Seen(), std::vector<std::string>{"+banner"}) << "the top banner stays";

    // Each switch is checked 0.05 s before and 0.05 s after its time, here around 5 s and further
    // down around 12 s.
    scene.RunTo(4.95);
    EXPECT_EQ(scene.Playing(), c.first);
    EXPECT_FALSE(CutScene::ScreenActive("LevelComplete"));
    scene.RunTo(5.05);
    EXPECT_EQ(scene.Playing(), c.afterFive);
    EXPECT_EQ(CutScene::ScreenActive("LevelComplete"), c.levelCompleteAt == 5);
    scene.RunTo(11.95);
    EXPECT_EQ(scene.Playing(), c.afterFive);
    EXPECT_EQ(CutScene::ScreenActive("LevelComplete"), c.levelCompleteAt == 5);
    scene.RunTo(12.05);
    EXPECT_EQ(CutScene::ScreenActive("LevelComplete"), c.levelCompleteAt > 0);
    EXPECT_EQ(CutScene::ScreenActive("HUD"), c.levelCompleteAt < 0);  // every other screen off
    // Cases without a "LevelComplete" screen have an empty first list, so by now nothing plays in
    // any case.
    EXPECT_EQ(scene.Playing(), c.levelCompleteAt > 0 ? std::vector<int>{} : c.first);
  }
}

TEST(CutSceneScene, IntroOffersItsSkipButtonAfterThreeSecondsWhichAsksForTheRewardedAd) {
  kl::test::TestWorld w;
  kl::test::AdScreen ads(w);
  // This key alone selects the intro, as no boss key is set.
  kl::Prefs::SetText(PrefKeys::AnimationScene, "yes");
  CutScene scene(w);
  AnimationScenecontroller& controller = scene.controller();
  EXPECT_EQ(scene.Playing(), std::vector<int>{0});
  scene.RunTo(2.95);
  EXPECT_FALSE(controller.SkipBtn->ActiveInHierarchy());
  scene.RunTo(3.05);
  EXPECT_TRUE(controller.SkipBtn->ActiveInHierarchy());
  controller.SkipBtnClick();
  EXPECT_EQ(ads.Shown(), std::vector<std::string>{"rewarded"});
  EXPECT_EQ(AdsManager::Instance()->rewardType, 7);
  ASSERT_TRUE(ads.network().Close()) << "closed before its end: no skip";
  // The boss cut-scenes have ended by 12 s at the latest, so 20 s shows that the intro is not
  // under the same timers.
  scene.RunTo(20);
  EXPECT_EQ(scene.Playing(), std::vector<int>{0});  // the intro waits for the player
  EXPECT_FALSE(CutScene::ScreenActive("LevelComplete"));
}

TEST(CutSceneScene, LeavingForTheMenuAndSwitchingTheSceneryOff) {
  for (const char* op : {"GameMainMenu", "FinishFirstCutScene"}) {
    SCOPED_TRACE(op);
    kl::test::TestWorld w;
    CutScene scene(w);
    // The operations are called by name with no arguments, so this also fails when one of them is
    // no longer registered under that name.
    scene.controller().Type().FindOp(op)->invoke(&scene.controller(), {});
    w.Frames(2);
    // Either result proves the request: the scene has become active, or an error line names it.
    bool requested = kl::SceneManager::ActiveSceneName() == "CharacterSelection";
    for (const std::string& line : w.ErrorLines())
      requested = requested || line.find("CharacterSelection") != std::string::npos;
    EXPECT_TRUE(requested);
  }
  kl::test::TestWorld w;
  CutScene scene(w);
  // The scenery must be on at first, or finding it off afterwards would prove nothing.
  ASSERT_TRUE(scene.controller().Enviroment->ActiveInHierarchy());
  scene.controller().EnviromentAnimation();
  EXPECT_FALSE(scene.controller().Enviroment->ActiveInHierarchy());
}

TEST(CutSceneScene, IntroVanOpensItsDoorAndStopsItsWheelsAtFortySevenUnits) {
  kl::test::TestWorld w;
  kl::Prefs::SetText(PrefKeys::AnimationScene, "yes");
  CutScene scene(w);
  FirstCutScene* intro = kl::FindObjectOfType<FirstCutScene>();
  ASSERT_NE(intro, nullptr);
  PathCart& van = *intro->Van;
  // The door is found by its place in the van's hierarchy, so moving it to another level of the
  // model breaks this lookup.
  kl::Transform* door = van.transform().Child(0)->Child(0)->Find("Door_RL");
  ASSERT_NE(door, nullptr);
  // Counts the wheels among the first four children of Tyre whose speed about y is not zero. Each
  // of the four must carry a ContinuousRotation.
  auto wheelsTurning = [&] {
    int turning = 0;
    for (size_t i = 0; i < 4; ++i) {
      auto* wheel =
          intro->Tyre->transform().Child(i)->gameObject().GetComponent<ContinuousRotation>();
      turning += wheel->speed.y != 0;
    }
    return turning;
  };
  EXPECT_EQ(wheelsTurning(), 4);
  // 40 is still short of the stop, so the door must not be moving yet.
  w.RunUntil([&] { return van.distance >= 40; }, 20);
  EXPECT_FALSE(door->gameObject().GetComponent<SwingAnimation>()->Enabled());
  // The flag is true while the van is on its way and turns false once the stop has been handled.
  EXPECT_TRUE(intro->finish);
  w.RunUntil([&] { return van.distance >= FirstCutScene::kStopAt; }, 5);
  // The cart may move after the intro has looked at its distance in the same frame, so the intro
  // gets one more frame to react.
  w.Frames(1);
  EXPECT_TRUE(door->gameObject().GetComponent<SwingAnimation>()->Enabled());
  EXPECT_TRUE(intro->Tyre->GetComponent<SwingAnimation>()->Enabled());
  EXPECT_EQ(wheelsTurning(), 0);
  EXPECT_FALSE(intro->finish);
  // The angle is taken just as the swing begins, so the check measures the turn itself, in either
  // direction.
  const kl::Vector3 closed = door->LocalEulerAngles();
  w.Seconds(2);
  EXPECT_GT(std::abs(door->LocalEulerAngles().y - closed.y), 45.0f);  // swung open
}

TEST(PathCart, FollowsItsSegmentsAtItsSpeedAndStopsAtTheEnd) {
  kl::test::TestWorld w;
  w.LoadSceneJson(R"({"objects": [{"name": "Cart", "components": [{"type": "PathCart",
    "path": [[0, 0, 0], [10, 0, 0], [10, 0, 10]], "speed": 5}]}]})");
  w.Frames(1);
  PathCart* cart = kl::FindObjectOfType<PathCart>();
  // The path is 10 units along x and then 10 along z. At a distance of 15 the first segment is
  // used up and 5 units of the second are done, which gives x 10 and z 5. The 1e-3 absorbs the
  // rounding of many small steps.
  w.RunUntil([&] { return cart->distance >= 15 - 1e-3f; }, 10);
  EXPECT_NEAR(cart->transform().Position().x, 10, 0.1f);
  EXPECT_NEAR(cart->transform().Position().z, 5, 0.1f);
  EXPECT_NEAR(cart->transform().Forward().z, 1, 1e-3f);  // facing along the second segment
  // At speed 5 this would be another 50 units, so the distance has to be held at the path's full
  // length of 20.
  w.Seconds(10);
  EXPECT_FLOAT_EQ(cart->distance, 20);
  EXPECT_NEAR(cart->transform().Position().z, 10, 1e-4f);
}

}  // namespace
