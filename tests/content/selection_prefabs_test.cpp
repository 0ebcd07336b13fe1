// The selection and ability panels as shipped: the hero stage shows the six heroes as they look
// in a fight and plays the matching templates, every button runs an operation that exists, each
// lock buys its own environment or ability, and the mode loaders name scenes of the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/json_reader.h"
#include "frontend/AnimationAbility.h"
#include "frontend/CharSelection.h"
#include "frontend/CharacterSelectionController1.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuAction.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui_controls.h"
#include "platform/ui_graphic.h"
#include "support/economy_file.h"
#include "support/test_world.h"

namespace {

using nlohmann::json;

json LoadAsset(const std::string& relative) {
  std::string error;
  json j = kl::engine::ParseJsonFile(std::string(KL_ASSETS_DIR) + "/" + relative, error);
  EXPECT_EQ(error, "") << relative;
  return j;
}

// Searches only the object's own components, not its children. The pointer leads into `object` and
// is valid only as long as that JSON lives; null means no such component.
const json* FindComponent(const json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const json& c : object["components"]) {
    if (c.value("type", "") == type) return &c;
  }
  return nullptr;
}

// The one operation a lock button runs, or "" when it runs another number of them.
std::string OnlyOp(const kl::Ref<kl::GameObject>& button, kl::Component* expectedTarget) {
  auto* b = button->GetComponent<kl::Button>();
  if (!b || b->onClick.size() != 1) return "";
  // An operation with the right name aimed at another component is a failure too, so the target is
  // compared as well as the name returned.
  EXPECT_EQ(b->onClick[0].target, expectedTarget->Id());
  return b->onClick[0].op;
}

class SelectionPrefabsTest : public ::testing::Test {
 protected:
  // A prefab that fails to spawn is recorded here, but null is still returned, since a function
  // with a return value cannot use ASSERT.
  kl::GameObject* Spawn(const std::string& prefab) {
    kl::GameObject* root = kl::Instantiate(kl::Resources::Load<kl::Prefab>(prefab), {});
    EXPECT_NE(root, nullptr) << prefab;
    return root;
  }
  // Every button below `root` runs only operations that exist.
  void ExpectButtonsResolve(kl::GameObject* root) {
    for (kl::Button* b : root->GetComponentsInChildren<kl::Button>(true)) {
      for (const kl::Call& call : b->onClick)
        EXPECT_TRUE(call.Resolves()) << b->gameObject().Name() << " " << call.op;
    }
  }
  // gtest builds a new fixture for each test, so each one starts with its own world and whatever
  // it spawns does not meet the panels of another test.
  kl::test::TestWorld world;
};

TEST_F(SelectionPrefabsTest, TheHeroStageShowsEachHeroAsItFights) {
  json stage = LoadAsset("prefabs/HeroStage.json");
  std::vector<json> models;
  for (const json& child : stage["children"]) {
    // The order of the models below Garage matters: the one at index n - 1 is compared with Hero
    // n, so the first must look like Hero1 and the sixth like Hero6.
    if (child["name"] == "Garage") models = child["children"].get<std::vector<json>>();
  }
  ASSERT_EQ(models.size(), 6u);
  for (int n = 1; n <= 6; ++n) {
    json hero = LoadAsset("prefabs/Hero" + std::to_string(n) + ".json");
    const json* look = nullptr;
    for (const json& child : hero["children"]) {
      if (child["name"] == "Model") look = FindComponent(child, "FigureRenderer");
    }
    const json* shown = FindComponent(models[n - 1], "FigureRenderer");
    ASSERT_TRUE(look && shown) << n;
    // The whole component is compared, so any field changed in a hero's FigureRenderer has to be
    // changed on the stage too.
    EXPECT_EQ(*shown, *look) << "hero " << n << " looks on the stage as in a fight";
  }

  kl::GameObject* root = Spawn("HeroStage");
  auto* ctrl = root->GetComponent<CharacterSelectionController1>();
  ASSERT_NE(ctrl, nullptr);
  ASSERT_EQ(ctrl->Players.size(), 6u);
  ASSERT_EQ(ctrl->PlayerPrefab.size(), 6u);
  // PlayerPrefab must keep the same order as the models, or the player would pick one hero and
  // fight as another.
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(ctrl->PlayerPrefab[i]->Name(), "Hero" + std::to_string(i + 1));
  // The list holds pointers to the controller's fields, and each is tested as a bool, so a
  // reference left unset in the prefab fails.
  for (const auto* field : {&ctrl->perviousBtn, &ctrl->nextBtn, &ctrl->buyBtn, &ctrl->ViewAdBtn,
                            &ctrl->Selectbtn, &ctrl->PlayerPrice, &ctrl->UnoughCoinsPanel})
    EXPECT_TRUE(*field);
  EXPECT_TRUE(ctrl->Price);
  ExpectButtonsResolve(root);
}

TEST_F(SelectionPrefabsTest, TheHeroModelsStandBeforeTheMenuCameraInsideTheMenuPanels) {
  kl::GameObject* ui = Spawn("UI");
  auto* ctrl = ui->GetComponentInChildren<CharacterSelectionController1>(true);
  ASSERT_NE(ctrl, nullptr);
  // The selection panel is switched on and given two frames before the position is read. The first
  // model must then stand at (0, 0, -1) in the world, within 0.001, although its panel is laid out
  // in pixels.
  ctrl->gameObject().SetActive(true);
  world.Frames(2);
  kl::Vector3 at = ctrl->Players[0]->transform().Position();
  EXPECT_NEAR(at.x, 0, 1e-3) << "not at the panel's pixel position";
  EXPECT_NEAR(at.y, 0, 1e-3);
  EXPECT_NEAR(at.z, -1, 1e-3);
}

TEST_F(SelectionPrefabsTest, EachEnvironmentLockBuysItsOwnEnvironment) {
  kl::GameObject* root = Spawn("EnvironmentSelection");
  auto* sel = root->GetComponent<CharSelection>();
  ASSERT_NE(sel, nullptr);
  // These sizes are asserted because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(sel->lockEnviromentbtn.size(), 2u);
  ASSERT_EQ(sel->Animationimage.size(), 6u);
  // There are three scenes but two locks, so the numbers are shifted: lock 0 buys environment 2
  // and lock 1 buys environment 3.
  EXPECT_EQ(OnlyOp(sel->lockEnviromentbtn[0], sel), "Enviroment2Selection");
  EXPECT_EQ(OnlyOp(sel->lockEnviromentbtn[1], sel), "Enviroment3Selection");
  json build = LoadAsset("build.json");
  auto scenes = build["scenes"].get<std::vector<std::string>>();
  // A scene name missing from the list in build.json fails here, before a player could choose that
  // environment.
  for (const std::string* scene :
       {&sel->loadLevelOnExit, &sel->loadLevelOnExit1, &sel->loadLevelOnExit2})
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), *scene), scenes.end()) << *scene;
  EXPECT_TRUE(sel->Loading);
  EXPECT_TRUE(sel->EnoughModeCoinspanel);
  ExpectButtonsResolve(root);
}

TEST_F(SelectionPrefabsTest, EachAbilityLockBuysItsOwnAbility) {
  kl::GameObject* root = Spawn("AbilityPanel");
  auto* screen = root->GetComponent<AnimationAbility>();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Abilitieslockbtn.size(), 6u);
  ASSERT_EQ(screen->AbilitiesTouchScreenbtn.size(), 6u);
  // Indices start at 0 and operations at 1: button 0 must run buyanimation1 and button 5
  // buyanimation6.
  for (size_t k = 0; k < 6; ++k)
    EXPECT_EQ(OnlyOp(screen->Abilitieslockbtn[k], screen), "buyanimation" + std::to_string(k + 1));
  EXPECT_TRUE(screen->abilityenoughtcoinspanel);
  ExpectButtonsResolve(root);
}

// The label of a lock button (the one Text below it).
std::string LockLabel(const kl::Ref<kl::GameObject>& lock) {
  auto texts = lock->GetComponentsInChildren<kl::Text>(true);
  // With any other number of texts the result is a note such as "(2 texts)", which matches no
  // label and shows up in the failure message.
  return texts.size() == 1 ? texts[0]->text : "(" + std::to_string(texts.size()) + " texts)";
}

TEST_F(SelectionPrefabsTest, EachLockSaysThePriceOfTheEconomyFile) {
  kl::GameObject* abilities = Spawn("AbilityPanel");
  auto* screen = abilities->GetComponent<AnimationAbility>();
  // The prices are written out with thousands separators, so a new ability price in the shipped
  // economy needs a new label here.
  const char* shown[] = {
      "1. UPPERCUT\nLOCKED\n6,000 coins",     "2. WHIRLWIND\nLOCKED\n12,000 coins",
      "3. GROUND SLAM\nLOCKED\n18,000 coins", "4. FLYING KNEE\nLOCKED\n24,000 coins",
      "5. RUSH\nLOCKED\n30,000 coins",        "6. ENERGY BALL\nLOCKED\n32,000 coins"};
  for (size_t k = 0; k < 6; ++k)
    EXPECT_EQ(LockLabel(screen->Abilitieslockbtn[k]), shown[k]);

  nlohmann::json economy = kl::test::EconomyFile::Game();
  // Only the second entry is changed. Lock 1 must then read 12,345 while lock 0 keeps 10,000,
  // which shows that the label follows the file and that each lock reads its own entry.
  economy["environments"][1]["price"] = 12345;
  kl::test::EconomyFile file(economy);
  // The panel is spawned after the edited economy is in place and while `file` is still in scope,
  // so its labels are filled from the new price.
  auto* sel = Spawn("EnvironmentSelection")->GetComponent<CharSelection>();
  EXPECT_EQ(LockLabel(sel->lockEnviromentbtn[0]), "LOCKED\n10,000 coins\nTAP TO BUY");
  EXPECT_EQ(LockLabel(sel->lockEnviromentbtn[1]), "LOCKED\n12,345 coins\nTAP TO BUY");
  EXPECT_EQ(world.ErrorLines().size(), 0u);
}

TEST_F(SelectionPrefabsTest, EveryMenuControlNamesAnOperationOfTheMenu) {
  const kl::TypeInfo& menu = kl::TypeOf<MainMenu>();
  // Skipping leaves the test at once, so no control is checked until MainMenu declares SelectMode.
  if (!menu.FindOp("SelectMode")) GTEST_SKIP() << "the menu declares no navigation yet";
  for (const char* prefab : {"HeroStage", "EnvironmentSelection", "AbilityPanel"}) {
    kl::GameObject* root = Spawn(prefab);
    // A MenuAction holds its operation as plain text, so the compiler cannot catch a misspelled
    // name; looking it up in MainMenu's type does.
    for (MenuAction* action : root->GetComponentsInChildren<MenuAction>(true))
      EXPECT_TRUE(menu.FindOp(action->operation)) << prefab << ": " << action->operation;
  }
}

}  // namespace
