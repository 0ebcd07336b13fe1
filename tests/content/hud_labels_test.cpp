// The in-level interface's words stay readable in a small window: at 640 x 360 every label of the
// HUD (the bars, the enemy's name, the hit counter, pause) and of the on-screen controls is drawn
// at least as tall as the smallest the touch controls' labels were made for such windows.
#include <gtest/gtest.h>

#include <string>

#include "platform/app.h"
#include "platform/asset.h"
#include "platform/scene.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect.h"
#include "support/test_world.h"

namespace {

// Pixels of font height below which a label is no longer read at a glance.
constexpr float kReadablePixels = 12;

std::string PathOf(const kl::GameObject& object) {
  std::string path = object.Name();
  for (const kl::Transform* t = object.transform().Parent(); t; t = t->Parent())
    path = t->gameObject().Name() + "/" + path;
  return path;
}

TEST(InLevelLabels, AreReadableInASmallWindow) {
  kl::test::TestWorld world;
  kl::Application::SetScreenSize(640, 360);
  kl::GameObject* ui = kl::Instantiate(kl::Resources::Load<kl::Prefab>("UI"), nullptr);
  ASSERT_NE(ui, nullptr);
  auto* canvas = ui->GetComponent<kl::Canvas>();
  ASSERT_NE(canvas, nullptr);
  const float scale = canvas->ScaleFactor();
  int labels = 0;
  for (const char* screen : {"HUD", "TouchScreenControls"}) {
    kl::Transform* root = ui->transform().Find(screen);
    ASSERT_NE(root, nullptr) << screen;
    for (kl::Text* text : root->gameObject().GetComponentsInChildren<kl::Text>(true)) {
      ++labels;
      EXPECT_GE(static_cast<float>(text->fontSize) * scale, kReadablePixels)
          << PathOf(text->gameObject()) << " is drawn " << text->fontSize * scale << " px tall";
    }
  }
  EXPECT_GT(labels, 10);
}

}  // namespace
