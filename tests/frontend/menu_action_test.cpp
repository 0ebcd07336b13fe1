// A panel control that names a main-menu operation runs it on the menu's single instance, and
// says so when there is no menu or no such operation.
#include <gtest/gtest.h>

#include "frontend/MainMenu.h"
#include "frontend/MenuAction.h"
#include "platform/game_object.h"
#include "support/test_world.h"

namespace {

TEST(MenuActionTest, RunsTheNamedOperationOfTheMenuOrLogsWhatIsMissing) {
  kl::test::TestWorld world;
  auto* action = kl::GameObject::Create("Control")->AddComponent<MenuAction>();
  action->operation = "skipbtnfunctionOn";
  action->Run();
  EXPECT_EQ(world.ErrorLines().size(), 1u) << "no menu yet";

  auto* menu = kl::GameObject::Create("Menu")->AddComponent<MainMenu>();
  menu->Skipbtn = kl::GameObject::Create("Skip");
  menu->Skipbtn->SetActive(false);
  MainMenu::instance = menu;
  action->Run();
  EXPECT_TRUE(menu->Skipbtn->ActiveSelf());

  action->operation = "NoSuchOperation";
  action->Run();
  ASSERT_EQ(world.ErrorLines().size(), 2u);
  EXPECT_NE(world.ErrorLines()[1].find("NoSuchOperation"), std::string::npos);
}

}  // namespace
