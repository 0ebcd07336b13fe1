// Every level can be beaten: the bot plays each one headless from the start of its mode's level
// scene, through the on-screen controls, with the default seed, and the level's completion pays
// its coins and moves the mode's frontier (after a boss level, the mode's boss flag is set).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "app/lib/bot/Bot.h"
#include "core/PrefKeys.h"
#include "core/UnitState.h"
#include "frontend/AnimationScenecontroller.h"
#include "level/EnemyActions.h"
#include "level/EnemyWaveSystem.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/input/UIButton.h"
#include "support/test_world.h"

namespace {

// Where the fight stands, for a level that did not end.
std::string Situation() {
  std::string out;
  auto at = [](kl::GameObject* o) {
    kl::Vector3 p = o->transform().Position();
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return std::string(text);
  };
  if (kl::GameObject* hero = kl::GameObject::FindWithTag("Player")) {
    out += "hero at " + at(hero);
    if (auto* s = hero->GetComponent<UnitState>()) {
      out += " state " + std::to_string(static_cast<int>(s->currentState));
    }
  }
  if (EnemyWaveSystem* waves = EnemyWaveSystem::Instance->Get()) {
    out += "; wave " + std::to_string(waves->currentWave);
  }
  for (EnemyActions* e : kl::FindObjectsOfType<EnemyActions>()) {
    out += "; " + e->gameObject().Name() + " at " + at(&e->gameObject()) + " state " +
           std::to_string(static_cast<int>(e->enemyState)) + (e->isDead ? " dead" : "");
  }
  return out;
}

// What a mode's level completion writes: its frontier key, and after its boss its boss flag and
// the key that has the menu show the mode's ending.
struct ModeKeys {
  const char* scene;  // the mode's level scene
  const char* frontier;
  const char* bossFlag;
  const char* pending;
};

const ModeKeys kModes[] = {
    {"Game", PrefKeys::unlocklevel, PrefKeys::FirstBossFinish, PrefKeys::Opened},
    {"Game2", PrefKeys::unlocklevelMode2, PrefKeys::SecondBossFinish, PrefKeys::Opened1},
    {"Game3", PrefKeys::unlocklevelMode3, PrefKeys::ThirdBossFinish, PrefKeys::Opened2},
};

class BotLevels : public ::testing::TestWithParam<int> {};

TEST_P(BotLevels, TheBotCompletesTheLevel) {
  const int level = GetParam();
  const int mode = level / 20 + 1;
  const ModeKeys& keys = kModes[mode - 1];
  kl::test::TestWorld w;
  kl::Prefs::SetInt(PrefKeys::whichmode, mode);
  kl::Prefs::SetInt(PrefKeys::selectedlevel, level);
  kl::Prefs::SetInt(keys.frontier, level);
  kl::Prefs::SetInt(PrefKeys::coins, 250);
  kl::SceneManager::LoadScene(keys.scene);
  w.Frames(1);
  kl::bot::Bot* bot = kl::bot::StartBot();
  bot->quitWhenDone = false;
  ASSERT_TRUE(w.RunUntil([&] { return !bot->outcome.empty(); }, 400.0))
      << "level " << level << " neither completed nor failed in 400 s: " << Situation();
  EXPECT_EQ(bot->outcome, "completed");
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 1250);
  EXPECT_EQ(kl::Prefs::GetInt(keys.frontier), level + 1);
  const bool boss = level % 20 == 19;
  EXPECT_EQ(IsFlagSet(keys.bossFlag), boss);
  if (boss) {
    // The cut-scene scene follows and plays this boss's cut-scene, consuming the level's key.
    w.Seconds(1);
    EXPECT_EQ(kl::SceneManager::ActiveSceneName(), "AnimationScene");
    ASSERT_TRUE(*AnimationScenecontroller::Instance);
    EXPECT_TRUE(AnimationScenecontroller::Instance->Get()->Animations[mode]->ActiveInHierarchy());
  }
  EXPECT_EQ(kl::Prefs::GetInt(keys.pending), 0);
  RecordProperty("game_seconds", std::to_string(bot->endedAt));
  std::printf("level %d: %s in %.1f s of game time\n", level, bot->outcome.c_str(), bot->endedAt);
}

INSTANTIATE_TEST_SUITE_P(AllModes, BotLevels, ::testing::Range(0, 60));

TEST(Bot, PlaysWithTheWholeMoveSetThroughTheOnScreenControls) {
  kl::test::TestWorld w;
  kl::Prefs::SetInt(PrefKeys::whichmode, 1);
  kl::Prefs::SetInt(PrefKeys::selectedlevel, 10);
  kl::SceneManager::LoadScene("Game");
  w.Frames(1);
  kl::bot::Bot* bot = kl::bot::StartBot();
  bot->quitWhenDone = false;
  std::set<UNITSTATE> seen;
  int buttonPresses = 0;
  ASSERT_TRUE(w.RunUntil(
      [&] {
        if (kl::GameObject* hero = kl::GameObject::FindWithTag("Player")) {
          seen.insert(hero->GetComponent<UnitState>()->currentState);
        }
        for (UIButton* b : kl::FindObjectsOfType<UIButton>())
          buttonPresses += b->pressed;
        return !bot->outcome.empty();
      },
      400.0));
  for (UNITSTATE s : {UNITSTATE::PUNCH, UNITSTATE::KICK, UNITSTATE::JUMPKICK, UNITSTATE::DEFEND,
                      UNITSTATE::PICKUPITEM, UNITSTATE::USEWEAPON}) {
    EXPECT_TRUE(seen.count(s)) << "never in state " << static_cast<int>(s);
  }
  EXPECT_GT(buttonPresses, 0) << "the on-screen buttons were never pressed";
  int waveLines = 0;
  for (const std::string& line : w.LogLines())
    waveLines += line.find("bot: level 10: wave ") != std::string::npos;
  EXPECT_EQ(waveLines, 4);
}

}  // namespace
