// The debugging aids: the frame-time label at the top left, and the two controllers that turn
// towards the second enemy.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_system.h"
#include "frontend/FPSDisplay.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "support/test_world.h"

namespace {

TEST(FPSDisplay, LabelAtTheTopLeftShowsTheSmoothedFrameTime) {
  // The argument is the frame rate: 50 frames a second make each frame 20 ms long, so 200 frames
  // are 4 s.
  kl::test::TestWorld w(50);
  w.LoadSceneJson(R"({"objects": [{"name": "Counter", "components": [{"type": "FPSDisplay"}]}]})");
  w.Frames(200);  // the average has settled on the 20 ms frame
  const auto& labels = kl::engine::UiSystem::Get().Labels();
  // Exactly one label after 200 frames shows that the labels of earlier frames do not pile up.
  ASSERT_EQ(labels.size(), 1u);
  const kl::engine::GuiLabel& label = labels[0];
  EXPECT_EQ(label.text, "20.0 ms (50 fps)");
  EXPECT_EQ(label.rect.x, 0);
  EXPECT_EQ(label.rect.y, 0);
  EXPECT_EQ(label.rect.width, 1280);
  EXPECT_EQ(label.rect.height, 14);  // 720 / 50, whole-number division
  EXPECT_EQ(label.style.fontSize, 36);
  EXPECT_EQ(label.style.color.b, 0.5f);
  EXPECT_EQ(label.style.color.r, 0.0f);
}

TEST(FPSDisplay, CaptionRoundsMillisecondsToATenthAndFramesToWhole) {
  EXPECT_EQ(FPSDisplay::Caption(1.0f / 60), "16.7 ms (60 fps)");
  EXPECT_EQ(FPSDisplay::Caption(0.033f), "33.0 ms (30 fps)");
}

// A watcher at the origin and enemies at the given x positions (z = 5).
std::string EnemyScene(const char* type, int enemies) {
  std::string objects =
      R"({"name": "Watcher", "components": [{"type": ")" + std::string(type) + R"("}]})";
  for (int i = 0; i < enemies; ++i) {
    // The positions are 4 apart starting at -2, so three enemies stand at x -2, 2 and 6.
    objects += R"(, {"name": "Enemy)" + std::to_string(i) + R"(", "tag": "Enemy", "position": [)" +
               std::to_string(i * 4 - 2) + ", 0, 5]}";
  }
  return R"({"objects": [)" + objects + "]}";
}

TEST(EnemyWatchers, FaceTheSecondEnemyOnlyWhileThereAreTwo) {
  for (const char* type : {"DirectionController", "LookController"}) {
    // Three enemies rather than two show that the second is faced and not simply the last, which
    // stands at x 6.
    for (int enemies : {1, 3}) {
      SCOPED_TRACE(std::string(type) + " with " + std::to_string(enemies));
      kl::test::TestWorld w;
      w.LoadSceneJson(EnemyScene(type, enemies));
      w.Frames(2);
      const kl::Vector3 forward = kl::GameObject::Find("Watcher")->transform().Forward();
      // The expected direction is (2, 0, 5) divided by its length, the root of 29, so about 0.37
      // in x and 0.93 in z.
      if (enemies < 2) {
        EXPECT_NEAR(forward.z, 1, 1e-4f);  // untouched
      } else {
        // Enemy1 stands at (2, 0, 5).
        EXPECT_NEAR(forward.x, 2 / std::sqrt(29.0f), 1e-3f);
        EXPECT_NEAR(forward.z, 5 / std::sqrt(29.0f), 1e-3f);
      }
      // The count is logged by DirectionController alone, so the same line must be absent for
      // LookController.
      bool counted = false;
      for (const std::string& line : w.LogLines())
        counted = counted || line == "Total enemy 3";
      EXPECT_EQ(counted, enemies == 3 && std::string(type) == "DirectionController");
    }
  }
}

TEST(EnemyWatchers, DirectionControllerKeepsTheEnemiesItFoundAtStart) {
  kl::test::TestWorld w;
  w.LoadSceneJson(EnemyScene("DirectionController", 3));
  w.Frames(2);
  // Enemy2 is still there, so a new search would make it the second enemy and turn the watcher
  // towards x 6.
  kl::Destroy(kl::GameObject::Find("Enemy1"));
  w.Frames(1);
  kl::Transform& watcher = kl::GameObject::Find("Watcher")->transform();
  // The first frames have already turned the watcher towards Enemy1. Setting it straight again
  // makes any later turn visible.
  watcher.SetEulerAngles({0, 0, 0});
  w.Frames(2);
  EXPECT_NEAR(watcher.Forward().z, 1, 1e-4f);  // the second one it found is gone
}

}  // namespace
