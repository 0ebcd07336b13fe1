// What the ad network's stand-in draws in the window: each visible banner as a labelled box at
// its screen position, and the full-screen ad on screen as an opaque overlay over everything,
// with its close control and the watch time left.
#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "support/ad_screen.h"

namespace {

const kl::engine::GuiLabel* LabelWith(const std::string& text) {
  for (const kl::engine::GuiLabel& l : kl::engine::UiSystem::Get().Labels()) {
    if (l.text.find(text) != std::string::npos) return &l;
  }
  return nullptr;
}

TEST(AdNetworkDrawing, BannersAreBoxesAtTheirPositionAndAFullScreenAdCoversTheScreen) {
  kl::test::TestWorld world;
  kl::test::AdScreen ads(world);
  AdsManager& m = *AdsManager::Instance();
  m.ShowBannerRectangle();  // at the bottom (the manager's default position)
  m.ShowBannerTop();
  world.Frames(1);
  const kl::engine::GuiLabel* rect = LabelWith("ad: rect-banner");
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->rect.width, 300);
  EXPECT_EQ(rect->rect.y + rect->rect.height, 720) << "its bottom edge on the screen's";
  const kl::engine::GuiLabel* top = LabelWith("ad: banner");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->rect.y, 0);
  EXPECT_EQ(top->rect.x, (1280 - 320) / 2);
  EXPECT_EQ(LabelWith("full-screen ad"), nullptr);

  EXPECT_GT(rect->style.background.a, 0.5f) << "a box, not a bare text";

  m.HideAllBannerAds();
  m.ShowRewardBasedVideo(99);
  world.Frames(1);
  EXPECT_EQ(LabelWith("ad: banner"), nullptr);
  const auto& labels = kl::engine::UiSystem::Get().Labels();
  ASSERT_FALSE(labels.empty());
  const kl::engine::GuiLabel& cover = labels.front();
  EXPECT_EQ(cover.rect.x, 0);
  EXPECT_EQ(cover.rect.y, 0);
  EXPECT_EQ(cover.rect.width, 1280);
  EXPECT_EQ(cover.rect.height, 720);
  EXPECT_EQ(cover.style.background.a, 1.0f) << "nothing of the game shows through";
  EXPECT_NE(LabelWith("rewarded"), nullptr) << "the format on screen is named";
  const kl::engine::GuiLabel* close = LabelWith("Close");
  ASSERT_NE(close, nullptr);
  const kl::Rect control = kl::sim::AdsStandIn::CloseControl();
  EXPECT_EQ(close->rect.x, control.x);
  EXPECT_EQ(close->rect.y, control.y);
  EXPECT_GT(close->style.background.a, 0.5f);
  EXPECT_NE(LabelWith("Reward in 5 s: closing now pays nothing"), nullptr);
  const size_t drawn = labels.size();
  world.Seconds(2);
  EXPECT_NE(LabelWith("Reward in 3 s"), nullptr) << "counted on while the game is held";
  EXPECT_EQ(kl::engine::UiSystem::Get().Labels().size(), drawn)
      << "a held frame draws its own labels only";
}

}  // namespace
