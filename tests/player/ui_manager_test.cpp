// Screens by name.
#include <gtest/gtest.h>

#include "player/ui/UIManager.h"
#include "support/test_world.h"

namespace {

// Checks how named screens are switched on and off, using a JSON scene whose menu entries point at
// child objects by id. SetUp loads the scene, runs a frame so the manager starts, and takes the
// manager from its static instance. The tests then call ShowMenu and CloseMenu and read each
// object's own active flag or the log. Two entries share a name and one has no object, which
// covers the edge cases.
class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneJson(R"({"objects": [
      {"name": "UI", "components": [{"type": "UIManager", "UIMenus": [
        {"UI_Name": "GameOver", "UI_Gameobject": 2},
        {"UI_Name": "LevelComplete", "UI_Gameobject": 3},
        {"UI_Name": "Twice", "UI_Gameobject": 4},
        {"UI_Name": "Twice", "UI_Gameobject": 5},
        {"UI_Name": "Empty"}]}],
       "children": [{"id": 2, "name": "GameOver"}, {"id": 3, "name": "LevelComplete"},
                    {"id": 4, "name": "TwiceA"}, {"id": 5, "name": "TwiceB"}]}]})");
    world.Frames(1);
    ui = UIManager::instance->Get();
  }
  bool Active(const char* path) { return world.world().FindByPath(path)->ActiveSelf(); }
  kl::test::TestWorld world;
  UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, StartsWithEveryScreenHiddenAndLogsScreensWithoutAnObject) {
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(Active("/UI/GameOver"));
  EXPECT_FALSE(Active("/UI/LevelComplete"));
  EXPECT_EQ(world.LogLines(), std::vector<std::string>{"Null ref found in UI with name: Empty"});
}

TEST_F(UIManagerTest, ShowMenuHidesTheOthersUnlessToldNotTo) {
  ui->ShowMenu("LevelComplete");
  ui->ShowMenu("GameOver");
  EXPECT_TRUE(Active("/UI/GameOver"));
  EXPECT_FALSE(Active("/UI/LevelComplete"));
  ui->ShowMenu("LevelComplete", false);
  EXPECT_TRUE(Active("/UI/GameOver"));
  EXPECT_TRUE(Active("/UI/LevelComplete"));
}

TEST_F(UIManagerTest, TheLastScreenOfANameShowsAndCloseMenuClosesEveryOne) {
  ui->ShowMenu("Twice", false);
  EXPECT_FALSE(Active("/UI/TwiceA"));
  EXPECT_TRUE(Active("/UI/TwiceB"));
  // ShowMenu left TwiceA hidden, so it is switched on by hand; otherwise the check after CloseMenu
  // would pass even if only the last entry were closed.
  world.world().FindByPath("/UI/TwiceA")->SetActive(true);
  ui->CloseMenu("Twice");
  EXPECT_FALSE(Active("/UI/TwiceA"));
  EXPECT_FALSE(Active("/UI/TwiceB"));
}

TEST_F(UIManagerTest, AnUnknownNameIsLoggedAndShowsNothing) {
  ui->ShowMenu("Nope", false);
  EXPECT_EQ(world.LogLines().back(), "no menu found with name: Nope");
}

}  // namespace
