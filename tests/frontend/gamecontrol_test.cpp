// The level-layout switch: of the layouts a level scene holds, only the selected level's one is
// switched on, and only when a mode was chosen.
#include <gtest/gtest.h>

#include <string>

#include "core/PrefKeys.h"
#include "frontend/gamecontrol.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "support/test_world.h"

namespace {

// A mode 2 scene: entries 0-19 empty, layouts for levels 20 and 21.
const char* kLevelLayoutsScene = R"({"objects": [
  {"id": 1, "name": "GameControl", "components": [{"type": "gamecontrol",
    "levels": [null, null, null, null, null, null, null, null, null, null,
               null, null, null, null, null, null, null, null, null, null, 20, 21]}]},
  {"id": 20, "name": "Level 20", "active": false},
  {"id": 21, "name": "Level 21", "active": false}
]})";

struct SwitchCase {
  int mode;
  int level;
  const char* active;  // the layout switched on, or nullptr
  bool error;
};

TEST(GameControl, SwitchesOnOnlyTheSelectedLayoutOfAPlayableMode) {
  const SwitchCase cases[] = {
      {2, 21, "Level 21", false},
      {3, 20, "Level 20", false},  // the list is indexed by level, whatever the mode
      {0, 21, nullptr, false},     // scene started without the menu
      {4, 21, nullptr, false},     // not a mode
      {2, 5, nullptr, true},       // a level of another mode: no layout here
      {2, 60, nullptr, true},      // past the list
      {2, -1, nullptr, true},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    kl::test::TestWorld w;
    kl::Prefs::SetInt(PrefKeys::whichmode, c.mode);
    kl::Prefs::SetInt(PrefKeys::selectedlevel, c.level);
    w.LoadSceneJson(kLevelLayoutsScene);
    w.Frames(1);
    ASSERT_TRUE(static_cast<bool>(*gamecontrol::Instance));
    const gamecontrol& control = *gamecontrol::Instance->Get();
    for (size_t level : {20u, 21u}) {
      const kl::GameObject& root = *control.levels[level];
      bool expected = c.active && root.Name() == c.active;
      EXPECT_EQ(root.ActiveInHierarchy(), expected) << root.Name();
    }
    bool logged = false;
    for (const std::string& line : w.ErrorLines())
      logged = logged || line.find("no level layout for level") != std::string::npos;
    EXPECT_EQ(logged, c.error);
  }
}

}  // namespace
