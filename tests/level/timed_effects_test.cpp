// Timed removal and the blinking effect.
#include <gtest/gtest.h>

#include "core/TimeToLive.h"
#include "level/FlickerEffect.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

// Each test builds its objects in a fresh world, steps it at 60 frames a second and learns of a
// removal through a kl::Ref, which turns false once its object is gone.
TEST(TimeToLive, RemovesItsObjectAfterItsLifeTime) {
  kl::test::TestWorld world;
  auto* g = kl::GameObject::Create("spark");
  g->AddComponent<TimeToLive>()->LifeTime = 0.5f;
  kl::Ref<kl::GameObject> ref(g);
  world.Frames(30);  // the first frame starts it: due at 1/60 + 0.5
  EXPECT_TRUE(ref);
  world.Frames(1);
  EXPECT_FALSE(ref);
}

TEST(FlickerEffect, BlinksAfterItsPauseThenHidesAndRemoves) {
  kl::test::TestWorld world;
  auto* unit = kl::GameObject::Create("unit");
  auto* gfx = kl::GameObject::Create("gfx");
  gfx->transform().SetParent(&unit->transform());
  auto* f = unit->AddComponent<FlickerEffect>();
  f->GFX = {gfx};
  f->pauzeBeforeStart = 0.5f;
  f->Duration = 1.0f;
  f->DestroyOnFinish = true;
  kl::Ref<kl::GameObject> ref(unit);
  int hiddenFrames = 0;
  for (int i = 0; i < 30; ++i) {
    world.Frames(1);
    hiddenFrames += gfx->ActiveSelf() ? 0 : 1;
  }
  EXPECT_EQ(hiddenFrames, 0) << "nothing blinks during the pause";
  // These 55 frames end at 85/60 = 1.42 s, short of the 0.5 s pause plus the 1 s duration. The
  // loop must stop before that end, because gfx is a plain pointer to a child that goes with the
  // unit.
  for (int i = 0; i < 55; ++i) {
    world.Frames(1);
    hiddenFrames += gfx->ActiveSelf() ? 0 : 1;
  }
  EXPECT_GT(hiddenFrames, 10);
  EXPECT_LT(hiddenFrames, 45);
  // Ten more frames reach 95/60 = 1.58 s, past the end at about 1.5 s.
  world.Frames(10);
  EXPECT_FALSE(ref);
}

}  // namespace
