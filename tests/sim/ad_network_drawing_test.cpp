// What the ad network's stand-in draws in the window: each visible banner as a labelled box at
// its screen position, and the full-screen ad on screen over everything.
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

  m.HideAllBannerAds();
  m.ShowInterstitial();
  world.Frames(1);
  EXPECT_EQ(LabelWith("ad: banner"), nullptr);
  const kl::engine::GuiLabel* overlay = LabelWith("full-screen ad: interstitial");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->rect.width, 1280);
  EXPECT_EQ(overlay->rect.height, 720);
}

}  // namespace
