// A kept probe answer is the answer a fresh query would give: it is asked again after a fixed
// step and when a collider joins or leaves between steps, and only then.
#include <gtest/gtest.h>

#include "core/ProbeMemo.h"
#include "engine/physics/physics_scene.h"
#include "platform/game_object.h"
#include "platform/physics.h"

namespace {

using kl::LayerMask;
using kl::Vector3;
using kl::test::Box;
using kl::test::Ground;
using kl::test::LoadObjects;
using kl::test::TestWorld;

TEST(ProbeMemo, AKeptAnswerFollowsWhatAFreshQueryFinds) {
  TestWorld world;
  LoadObjects(world, {Ground(), Box("Crate", "Environment", {0, 3, 0}, {1, 1, 1})});
  kl::GameObject& crate = *kl::GameObject::Find("Crate");
  const Vector3 probe(0, 3, 0);
  const LayerMask walls = LayerMask::GetMask({"Environment"});
  ProbeMemo<4> memo;
  int asked = 0;
  auto kept = [&] {
    return memo.Answer(ProbeMemo<4>::KeyOf(probe.x, probe.y, probe.z, walls.bits), [&] {
      ++asked;
      return kl::Physics::CheckSphere(probe, 0.2f, walls);
    });
  };

  const struct {
    const char* change;
    void (*apply)(TestWorld&, kl::GameObject&);
    bool found;
    int asks;  // queries made for the two probes after the change
  } cases[] = {
      {"nothing", [](TestWorld&, kl::GameObject&) {}, true, 0},
      {"deactivated between steps", [](TestWorld&, kl::GameObject& c) { c.SetActive(false); },
       false, 1},
      {"activated between steps", [](TestWorld&, kl::GameObject& c) { c.SetActive(true); }, true,
       1},
      {"moved away, before the step",
       [](TestWorld&, kl::GameObject& c) {
         c.transform().SetPosition({5, 3, 0});
       },
       true, 0},
      {"after the step", [](TestWorld& w, kl::GameObject&) { w.Frames(2); }, false, 1},
  };
  EXPECT_TRUE(kept());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply(world, crate);
    asked = 0;
    EXPECT_EQ(kept(), c.found);
    EXPECT_EQ(kept(), kl::Physics::CheckSphere(probe, 0.2f, walls));
    EXPECT_EQ(asked, c.asks);
  }
}

}  // namespace
