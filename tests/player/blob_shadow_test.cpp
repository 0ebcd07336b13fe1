// The fake drop shadow: on the ground under its bone, growing as the bone rises, hidden with
// nothing below.
#include <gtest/gtest.h>

#include "platform/renderer.h"
#include "platform/scene.h"
#include "player/SimpleBlobShadow.h"
#include "support/test_world.h"

namespace {

// Moves one bone through four places in the same scene and checks the shadow a frame after each
// move. The floor's box is 1 high and centred at y -0.5, so its top lies at y 0, and it reaches
// only to x 5.
TEST(BlobShadow, ItLiesOnTheGroundUnderTheBoneAndHidesWithNothingBelow) {
  kl::test::TestWorld world;
  world.LoadSceneJson(R"({"objects": [
    {"name": "Floor", "layer": "Environment", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Bone", "id": 2, "position": [1, 3, 0]},
    {"name": "Shadow", "components": [{"type": "ShapeRenderer", "shape": "Quad"},
      {"type": "SimpleBlobShadow", "FollowBone": 2, "GroundLayerMask": ["Environment"],
       "Yoffset": 0.01}]}]})");
  world.Frames(2);
  kl::GameObject* shadow = kl::GameObject::Find("Shadow");
  kl::GameObject* bone = kl::GameObject::Find("Bone");
  auto* renderer = shadow->GetComponent<kl::Renderer>();
  struct Case {
    kl::Vector3 bone;
    bool shown;
    float scale;  // BlobShadowSize + height / DistanceScale
  };
  // The shown cases fit a size of 1 and a divisor of 2: 1 + 3/2 = 2.5 and 1 + 1/2 = 1.5. At height
  // 12 the floor is still below but out of reach; at x 30 there is no floor.
  for (const Case& c : {Case{{1, 3, 0}, true, 2.5f}, Case{{1, 1, 0}, true, 1.5f},
                        Case{{1, 12, 0}, false, 0}, Case{{30, 1, 0}, false, 0}}) {
    bone->transform().SetPosition(c.bone);
    world.Frames(1);
    EXPECT_EQ(renderer->Enabled(), c.shown) << c.bone.x << "," << c.bone.y;
    if (!c.shown) continue;
    // The floor's top at 0 plus the Yoffset of 0.01, which keeps the quad from coinciding with the
    // floor.
    EXPECT_NEAR(shadow->transform().Position().y, 0.01f, 1e-4);
    EXPECT_NEAR(shadow->transform().Position().x, 1, 1e-4);
    EXPECT_NEAR(shadow->transform().LocalScale().x, c.scale, 1e-4);
  }
}

}  // namespace
