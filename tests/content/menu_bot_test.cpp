// The bot plays the campaign from the first launch as a player would: from the start scene,
// through the privacy panel and the menus, by the level panel's buttons, and on from each result
// screen's next button.
#include <gtest/gtest.h>

#include <string>

#include "app/lib/bot/MenuBot.h"
#include "core/PrefKeys.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

TEST(MenuBot, ClearsTheFirstThreeLevelsFromTheStartScene) {
  kl::test::TestWorld w;
  kl::SceneManager::LoadScene("Start");
  w.Frames(1);
  kl::bot::MenuBot* bot = kl::bot::StartMenuBot();
  bot->quitWhenDone = false;
  ASSERT_TRUE(w.RunUntil([&] { return bot->levelsCleared >= 3 || bot->gaveUp; }, 900.0))
      << "cleared " << bot->levelsCleared << " levels in 900 s, now in "
      << kl::SceneManager::ActiveSceneName();
  EXPECT_FALSE(bot->gaveUp);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::privacy), 1);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::unlocklevel), 3);
  int started = 0;
  for (const std::string& line : w.LogLines()) {
    for (int level = 0; level < 3; ++level)
      started += line.find("bot: level " + std::to_string(level) + ": ") != std::string::npos &&
                 line.find(" waves") != std::string::npos;
  }
  EXPECT_EQ(started, 3) << "each level is started once, from its button";
}

}  // namespace
