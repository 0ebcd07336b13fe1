// The wave controller: waves released one by one, deaths counted per wave, gates between the
// arenas, and the level-complete sequence with its reward, unlock and cut-scene.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "frontend/AnimationScenecontroller.h"
#include "level/EnemyActions.h"
#include "level/EnemyWaveSystem.h"
#include "level_scene.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/camera/CameraFollow.h"
#include "player/ui/HandPointer.h"
#include "player/ui/UIManager.h"
#include "support/ad_screen.h"

namespace {

using level_test::json;
using level_test::Object;

// A plain enemy marker: the wave controller only activates it and counts its death.
json Marker(const std::string& name, int id) {
  // It has neither EnemyAI nor HealthSystem, so it cannot die by itself; the tests announce its
  // death through Kill.
  json m = Object(name, id, {0, 0, 0});
  m["tag"] = "Enemy";
  return m;
}

// An arena box whose collider starts disabled (the camera's limit until it becomes a gate).
json Arena(const std::string& name, int id, float x, bool active) {
  // The collider gets the id after the object's own. Gate 10 therefore has collider 11, the number
  // a wave names as its AreaCollider.
  json a = Object(name, id, {x, 1, 0},
                  json::array({{{"type", "BoxCollider"},
                                {"id", id + 1},
                                {"enabled", false},
                                {"size", level_test::At({2, 2, 4})}}}));
  a["active"] = active;
  return a;
}

// Chooses the optional parts of the level, so that a test can check how the controller manages
// without them. An entry of `waveFields` replaces the controller's field of the same name as a
// whole; giving EnemyWaves there drops both standard waves.
struct Options {
  bool withInterface = true;
  bool withMenu = true;
  bool withCamera = false;
  json waveFields = json::object();
};

// Builds a level of two waves: A and B with the gate at x = 8, then C with the gate at x = 16.
// Announced deaths empty the current wave's list, the gate of a cleared wave waits for the hero,
// and his entering it releases the next wave. The last death starts the timed completion sequence,
// which the tests follow by advancing the clock and looking at objects, coins and advertisements.
class WaveTest : public ::testing::Test {
 protected:
  void LoadLevel(Options o = {}) {
    json waves = {
        {"type", "EnemyWaveSystem"},
        {"EnemyWaves",
         json::array(
             {{{"WaveName", "First"}, {"AreaCollider", 11}, {"EnemyList", json::array({1, 2})}},
              {{"WaveName", "Second"}, {"AreaCollider", 21}, {"EnemyList", json::array({3})}}})}};
    for (auto& [k, v] : o.waveFields.items())
      waves[k] = v;
    std::vector<json> objects = {level_test::Ground(),
                                 level_test::Hero({0, 0, 0}),
                                 Marker("A", 1),
                                 Marker("B", 2),
                                 Marker("C", 3),
                                 Arena("Gate1", 10, 8, true),
                                 Arena("Gate2", 20, 16, false),
                                 Object("Waves", 30, {0, 0, 0}, json::array({waves}))};
    if (o.withInterface) {
      json complete = Object("LevelCompleteScreen", 40, {0, 0, 0});
      json other = Object("HudScreen", 41, {0, 0, 0});
      objects.push_back(complete);
      objects.push_back(other);
      objects.push_back(Object(
          "UI", 42, {0, 0, 0},
          json::array(
              {{{"type", "UIManager"},
                {"UIMenus", json::array({{{"UI_Name", "LevelComplete"}, {"UI_Gameobject", 40}},
                                         {{"UI_Name", "HUD"}, {"UI_Gameobject", 41}}})}}})));
    }
    if (o.withMenu) {
      json image = Object("Congratulation", 50, {0, 0, 0});
      image["active"] = false;
      objects.push_back(image);
      objects.push_back(Object("Menu", 51, {0, 0, 0},
                               json::array({{{"type", "MainMenu"}, {"congratulationimage", 50}}})));
    }
    if (o.withCamera) {
      objects.push_back(Object("Rig", 60, {0, 0, 0}, json::array({{{"type", "CameraFollow"}}})));
      json cam = Object("MainCamera", 61, {0, 0, 0},
                        json::array({{{"type", "Camera"}}, {{"type", "CamSlowMotionDelay"}}}));
      cam["tag"] = "MainCamera";
      objects.push_back(cam);
      objects.push_back(Object("Pointer", 62, {0, 0, 0}, json::array({{{"type", "HandPointer"}}})));
    }
    level_test::Load(world, objects);
    system = kl::FindObjectOfType<EnemyWaveSystem>();
    ASSERT_NE(system, nullptr);
  }
  // Finds active objects only, so null can mean hidden or not yet released as well as destroyed.
  kl::GameObject* Named(const char* name) { return kl::GameObject::Find(name); }
  bool ErrorMentions(const std::string& text) {
    for (const std::string& line : world.ErrorLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Raises the event without touching the object. The marker stays in the scene, so a test can
  // announce the same death twice.
  void Kill(kl::GameObject* enemy) { EnemyActions::OnUnitDestroy->Raise(enemy); }
  // The order matters. The two deaths open the gate at x = 8, the hero has to be inside it for a
  // few frames to release C, and only then can C be found by name. It returns right after the last
  // death, so the times that follow count from there.
  void ClearWaves() {
    Kill(Named("A"));
    Kill(Named("B"));
    kl::GameObject* hero = Named("Hero");
    hero->transform().SetPosition({8, 0, 0});
    world.Frames(3);
    Kill(Named("C"));
  }

  kl::test::TestWorld world;
  // Built on `world` and therefore declared after it, since members are constructed in the order
  // of declaration.
  kl::test::AdScreen ads{world};
  EnemyWaveSystem* system = nullptr;
};

TEST_F(WaveTest, OnlyTheFirstWaveIsReleasedAtStart) {
  LoadLevel();
  EXPECT_NE(Named("A"), nullptr);
  EXPECT_NE(Named("B"), nullptr);
  EXPECT_EQ(Named("C"), nullptr) << "the second wave's enemy stays inactive";
  EXPECT_NE(Named("Gate1"), nullptr);
  EXPECT_EQ(Named("Gate2"), nullptr);
  EXPECT_EQ(system->currentWave, 0);
  EXPECT_EQ(EnemyWaveSystem::Instance->Get(), system);
}

TEST_F(WaveTest, AClearedWaveOpensAGateThatStartsTheNextWaveWhenTheHeroEntersIt) {
  LoadLevel();
  kl::GameObject* gate1 = Named("Gate1");
  Kill(Named("A"));
  EXPECT_EQ(system->currentWave, 0);
  // One of the two enemies is still alive, so the box must not have become a gate yet.
  EXPECT_EQ(gate1->GetComponent<AreaColliderTrigger>(), nullptr);
  Kill(Named("B"));
  EXPECT_EQ(system->currentWave, 1);
  auto* box = gate1->GetComponent<kl::BoxCollider>();
  EXPECT_TRUE(box->Enabled());
  EXPECT_TRUE(box->isTrigger);
  ASSERT_NE(gate1->GetComponent<AreaColliderTrigger>(), nullptr);
  EXPECT_NE(Named("Gate2"), nullptr) << "the next arena's box is active";
  // Half a second without the hero at the gate, to show that time alone does not release the wave.
  world.Frames(30);
  EXPECT_EQ(Named("C"), nullptr) << "the next wave waits for the hero to reach the gate";

  Named("Hero")->transform().SetPosition({8, 0, 0});
  world.Frames(3);
  EXPECT_NE(Named("C"), nullptr);
  EXPECT_EQ(Named("Gate1"), nullptr) << "the gate is destroyed once passed";
}

TEST_F(WaveTest, TheCameraKeepsToTheCurrentArenaAndThePointerUrgesOnBetweenWaves) {
  LoadLevel({.withCamera = true});
  auto* follow = kl::FindObjectOfType<CameraFollow>();
  auto* hand = kl::FindObjectOfType<HandPointer>();
  EXPECT_EQ(follow->CurrentAreaCollider.Get(), Named("Gate1")->GetComponent<kl::BoxCollider>());
  EXPECT_FALSE(hand->HandActive) << "the first wave starts at once";
  Kill(Named("A"));
  Kill(Named("B"));
  // The limit moves on as soon as the wave is cleared, before the hero passes the gate; otherwise
  // the camera could not follow him to the next arena.
  EXPECT_EQ(follow->CurrentAreaCollider.Get(), Named("Gate2")->GetComponent<kl::BoxCollider>());
  EXPECT_TRUE(hand->HandActive);
  // Read in the same frame as the last death, so the start time must be exactly the current time
  // plus the delay.
  EXPECT_FLOAT_EQ(hand->startTime, kl::Time::GameTime() + hand->delayBeforeStart);
  Named("Hero")->transform().SetPosition({8, 0, 0});
  world.Frames(3);
  EXPECT_FALSE(hand->HandActive);
}

TEST_F(WaveTest, SlowMotionOnTheLastHitDelaysTheSequenceByItsLength) {
  LoadLevel({.withCamera = true, .waveFields = {{"activateSlowMotionOnLastHit", true}}});
  ClearWaves();
  // Checked before another frame runs: the last death itself slows the clock.
  EXPECT_LT(kl::Time::TimeScale(), 1.0f);
  // At 4.5 s the hero is still there, at 6.0 s he is gone and the time scale is back at 1, so the
  // removal is put off by at least 1.5 s.
  world.Seconds(4.5);
  EXPECT_NE(Named("Hero"), nullptr) << "without slow motion it would be gone after 3 s";
  world.Seconds(1.5);
  EXPECT_EQ(Named("Hero"), nullptr);
  EXPECT_EQ(kl::Time::TimeScale(), 1.0f);
}

TEST_F(WaveTest, OnlyDeathsOfTheCurrentWaveCount) {
  LoadLevel();
  kl::Ref<kl::GameObject> c = nullptr;
  // C is inactive and cannot be found by name, so the reference comes from the wave's own list,
  // which has just this one entry.
  for (auto& e : system->EnemyWaves[1].EnemyList)
    c = e;
  Kill(c.Get());
  EXPECT_EQ(system->EnemyWaves[1].EnemyList.size(), 1u) << "another wave's list is untouched";
  Kill(Named("A"));
  // The same death again. If announcements were merely counted, two of them would clear a wave of
  // two while B is still alive.
  Kill(Named("A"));
  EXPECT_EQ(system->EnemyWaves[0].EnemyList.size(), 1u);
  EXPECT_EQ(system->currentWave, 0);
}

TEST_F(WaveTest, TheCompletionSequenceRemovesTheHeroThenPaysAndShowsTheResult) {
  LoadLevel();
  ClearWaves();
  EXPECT_EQ(system->currentWave, 2);
  // The checks after the last death fall at 2.9, 3.1, 5.8 and 6.0 s. The hero must go between the
  // first two, and the coins and the result screen must come between the last two.
  world.GameSeconds(2.9);
  EXPECT_NE(Named("Hero"), nullptr);
  world.GameSeconds(0.2);
  EXPECT_EQ(Named("Hero"), nullptr) << "hero removed 3 s after the last death";
  EXPECT_NE(Named("Congratulation"), nullptr);
  EXPECT_EQ(Named("HudScreen"), nullptr) << "every screen is hidden";
  // Nothing is paid yet while the congratulation image shows; coins and result come together in
  // the second step.
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 0);
  world.GameSeconds(2.7);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 0);
  EXPECT_EQ(Named("LevelCompleteScreen"), nullptr);
  world.GameSeconds(0.2);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 1000);
  EXPECT_NE(Named("LevelCompleteScreen"), nullptr);
  EXPECT_EQ(Named("Congratulation"), nullptr);
  EXPECT_EQ(ads.Shown(), std::vector<std::string>{"interstitial"});
  EXPECT_TRUE(ads.Visible("rect-banner"));
  EXPECT_FALSE(ads.Visible("banner"));
}

TEST_F(WaveTest, DeathsAfterTheLastWaveAreIgnoredAndTheRewardIsPaidOnce) {
  LoadLevel();
  ClearWaves();
  Kill(Named("C"));
  Kill(Named("A"));
  world.GameSeconds(7);
  // The index equals the number of waves and thereby marks the level as finished. Late deaths must
  // neither raise it further nor start the sequence again.
  EXPECT_EQ(system->currentWave, 2);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 1000);
}

TEST_F(WaveTest, ADeathAfterALevelEndingInAnEmptyWaveWasClearedDoesNotCompleteItAgain) {
  // The second wave has no enemies at all. The hero is never moved to the gate here and the reward
  // still comes, so an empty wave does not hold up the end of the level.
  LoadLevel({.waveFields = {
                 {"EnemyWaves", json::array({{{"WaveName", "First"},
                                              {"AreaCollider", 11},
                                              {"EnemyList", json::array({1, 2})}},
                                             {{"WaveName", "Empty"}, {"AreaCollider", 21}}})}}});
  Kill(Named("A"));
  Kill(Named("B"));
  world.GameSeconds(1);
  // Arrives one second into the completion sequence. The 7 s that follow are long enough for a
  // second sequence to pay as well, so a repeated completion would show as 2000 coins and two
  // interstitials.
  Kill(Named("A"));
  world.GameSeconds(7);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 1000);
  EXPECT_EQ(ads.Shown(), std::vector<std::string>{"interstitial"})
      << "the level ends once: one interstitial";
  EXPECT_TRUE(ads.Visible("rect-banner"));
}

TEST_F(WaveTest, WithoutAnInterfaceTheHeroLeavesAfterOneSecondAndNothingIsPaid) {
  LoadLevel({.withInterface = false});
  // A mode is chosen, so the missing unlock key below comes from the sequence ending early and not
  // from there being nothing to unlock.
  kl::Prefs::SetInt(PrefKeys::whichmode, 1);
  ClearWaves();
  world.Seconds(1.1);
  EXPECT_EQ(Named("Hero"), nullptr);
  // Longer than the roughly 6 s a complete sequence needs until it pays.
  world.Seconds(6);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 0);
  EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::unlocklevel));
}

TEST_F(WaveTest, LoadNewLevelLoadsTheNamedSceneInsteadOfTheReward) {
  LoadLevel({.waveFields = {{"loadNewLevel", true}, {"levelName", "SampleTiming"}}});
  ClearWaves();
  // Just past the 3 s at which the hero is removed. The scene changes at that point instead of
  // going on to the reward.
  world.Seconds(3.2);
  EXPECT_EQ(kl::SceneManager::ActiveSceneName(), "SampleTiming");
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 0);
}

TEST_F(WaveTest, WithoutTheMenuTheRewardIsStillPaidAndTheMissingMenuIsLogged) {
  LoadLevel({.withMenu = false});
  ClearWaves();
  world.GameSeconds(6.2);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 1000);
  EXPECT_NE(Named("LevelCompleteScreen"), nullptr);
  // The missing menu costs only its image: the error is logged and the sequence still reaches the
  // payment.
  EXPECT_TRUE(ErrorMentions("no MainMenu instance"));
}

// One finished level with the progress before and after it. The frontier is the stored unlock
// value of a mode, and each null pointer says that the thing it names is not expected to happen.
struct ProgressCase {
  int mode, level, frontierBefore, frontierAfter;
  const char* frontierKey;
  const char* bossFlag;  // set when the level ends its mode
  const char* pendingKey;
  const char* logLine;  // the unlock line, or nullptr
};

class CompletionProgress : public WaveTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(CompletionProgress,
       MovesTheFrontierOnlyFromTheFrontierLevelAndStartsTheCutSceneAfterBosses) {
  const ProgressCase& c = GetParam();
  // Mode and level are in the preferences before the scene loads, so they are in place whenever
  // the controller reads them.
  kl::Prefs::SetInt(PrefKeys::whichmode, c.mode);
  kl::Prefs::SetInt(PrefKeys::selectedlevel, c.level);
  if (c.frontierKey) kl::Prefs::SetInt(c.frontierKey, c.frontierBefore);
  LoadLevel();
  ClearWaves();
  world.GameSeconds(6.2);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 1000);
  // Looks at all three modes, so that progress written under another mode's key would show. The
  // keys are compared as string_view because the text has to match and not the pointer.
  for (const char* key :
       {PrefKeys::unlocklevel, PrefKeys::unlocklevelMode2, PrefKeys::unlocklevelMode3}) {
    int expected =
        key == std::string_view(c.frontierKey ? c.frontierKey : "") ? c.frontierAfter : 0;
    EXPECT_EQ(kl::Prefs::GetInt(key), expected) << key;
  }
  if (c.logLine) {
    EXPECT_TRUE(kl::Log::Contains(c.logLine));
  } else {
    // When the frontier stays where it is, none of the three unlock lines may appear.
    for (const char* line : {"UnlockLevelMode1", "unlocklevelmode2", "unlocklevelmode3"})
      EXPECT_FALSE(kl::Log::Contains(line)) << line;
  }
  for (const char* flag :
       {PrefKeys::FirstBossFinish, PrefKeys::SecondBossFinish, PrefKeys::ThirdBossFinish})
    EXPECT_EQ(IsFlagSet(flag), c.bossFlag && flag == std::string_view(c.bossFlag)) << flag;
  // After a boss the cut-scene scene loads and plays that boss's cut-scene, which consumes the
  // key the level set.
  for (const char* key : {PrefKeys::Opened, PrefKeys::Opened1, PrefKeys::Opened2})
    EXPECT_EQ(kl::Prefs::GetInt(key), 0) << key;
  EXPECT_EQ(kl::SceneManager::ActiveSceneName(), c.pendingKey ? "AnimationScene" : "Test");
  if (c.bossFlag) {
    EXPECT_TRUE(kl::Log::Contains("selectedlevel ="));
    // Stops the test before the pointer is used if the cut-scene scene has no controller.
    ASSERT_TRUE(*AnimationScenecontroller::Instance);
    // The cut-scenes are indexed by mode, so the boss of mode 2 must have started entry 2.
    EXPECT_TRUE(AnimationScenecontroller::Instance->Get()->Animations[c.mode]->ActiveInHierarchy())
        << "the cut-scene due after " << c.pendingKey;
    EXPECT_EQ(Named("LevelCompleteScreen"), nullptr) << "screens hidden before the cut-scene";
  } else {
    EXPECT_NE(Named("LevelCompleteScreen"), nullptr);
  }
}

// Finishing level 7 with the frontier at 7 moves it to 8, while level 5 with the frontier at 7
// leaves it alone. Levels 19, 39 and 59 end their modes and add the flag and the cut-scene. The
// last of them is run with the frontier at 50: it does not move, yet flag and cut-scene follow all
// the same. Mode 0 pays the coins and changes no progress.
INSTANTIATE_TEST_SUITE_P(
    Modes, CompletionProgress,
    ::testing::Values(
        ProgressCase{1, 7, 7, 8, PrefKeys::unlocklevel, nullptr, nullptr, "UnlockLevelMode1"},
        ProgressCase{1, 5, 7, 7, PrefKeys::unlocklevel, nullptr, nullptr, nullptr},
        ProgressCase{2, 27, 27, 28, PrefKeys::unlocklevelMode2, nullptr, nullptr,
                     "unlocklevelmode2"},
        ProgressCase{2, 25, 27, 27, PrefKeys::unlocklevelMode2, nullptr, nullptr, nullptr},
        ProgressCase{3, 45, 45, 46, PrefKeys::unlocklevelMode3, nullptr, nullptr,
                     "unlocklevelmode3"},
        ProgressCase{1, 19, 19, 20, PrefKeys::unlocklevel, PrefKeys::FirstBossFinish,
                     PrefKeys::Opened, "UnlockLevelMode1"},
        ProgressCase{2, 39, 39, 40, PrefKeys::unlocklevelMode2, PrefKeys::SecondBossFinish,
                     PrefKeys::Opened1, "unlocklevelmode2"},
        ProgressCase{3, 59, 50, 50, PrefKeys::unlocklevelMode3, PrefKeys::ThirdBossFinish,
                     PrefKeys::Opened2, nullptr},
        ProgressCase{0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr}));

}  // namespace
