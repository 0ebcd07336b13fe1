// The main camera and its view volume: which camera is main, where its matrices put points on
// the screen, and which boxes the view test counts as seen.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

using kl::Bounds;
using kl::Vector3;
using kl::test::TestWorld;

kl::Camera* MakeCamera(const char* name, const char* tag, Vector3 position = {},
                       Vector3 euler = {}) {
  kl::GameObject* g = kl::GameObject::Create(name);
  g->SetTag(tag);
  g->transform().SetPosition(position);
  g->transform().SetEulerAngles(euler);
  return g->AddComponent<kl::Camera>();
}

TEST(Camera, MainIsTheEnabledCameraOnTheActiveObjectTaggedMainCamera) {
  TestWorld world;
  EXPECT_EQ(kl::Camera::Main(), nullptr);
  kl::Camera* side = MakeCamera("Side", "Untagged");
  EXPECT_EQ(kl::Camera::Main(), nullptr);
  kl::Camera* main = MakeCamera("Main", "MainCamera");
  EXPECT_EQ(kl::Camera::Main(), main);

  main->gameObject().SetActive(false);
  EXPECT_EQ(kl::Camera::Main(), nullptr);
  side->gameObject().SetTag("MainCamera");
  EXPECT_EQ(kl::Camera::Main(), side);
  side->SetEnabled(false);
  EXPECT_EQ(kl::Camera::Main(), nullptr);
  main->gameObject().SetActive(true);
  EXPECT_EQ(kl::Camera::Main(), main);
}

TEST(Camera, TheMatricesPutTheViewCornersOnTheScreenCorners) {
  TestWorld world;
  kl::Application::SetScreenSize(1280, 720);
  // Turned to look along +X from (10, 2, 0).
  kl::Camera* camera = MakeCamera("Main", "MainCamera", {10, 2, 0}, {0, 90, 0});
  float halfHeight = 10 * std::tan(30 * kl::kDeg2Rad), halfWidth = halfHeight * 16.0f / 9.0f;
  kl::Matrix4x4 toClip = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();

  const struct {
    Vector3 world;
    Vector3 screen;  // normalised device coordinates
  } cases[] = {
      {{20, 2, 0}, {0, 0, 0}},                        // straight ahead (depth checked apart)
      {{20, 2 + halfHeight, -halfWidth}, {1, 1, 0}},  // +X ahead turns camera-right onto -Z
      {{20, 2 - halfHeight, halfWidth}, {-1, -1, 0}},
      {{10.3f, 2, 0}, {0, 0, -1}},  // on the near plane
      {{1010, 2, 0}, {0, 0, 1}},    // on the far plane
  };
  for (const auto& c : cases) {
    Vector3 ndc = toClip.MultiplyPoint(c.world);
    EXPECT_NEAR(ndc.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(ndc.y, c.screen.y, 1e-3f);
    if (c.screen.z != 0) {
      EXPECT_NEAR(ndc.z, c.screen.z, 1e-3f);
    }
  }
}

TEST(Camera, BoxesInsideOrAcrossTheViewVolumeAreSeenAndOnesAUnitOutsideAreNot) {
  TestWorld world;
  kl::Application::SetScreenSize(1280, 720);
  kl::Camera* camera = MakeCamera("Main", "MainCamera");
  auto planes = kl::GeometryUtility::CalculateFrustumPlanes(*camera);
  // At the far side (z = 10.5) of a box of half size 0.5 centred at depth 10.
  float halfHeight = 10.5f * std::tan(30 * kl::kDeg2Rad), halfWidth = halfHeight * 16.0f / 9.0f;
  const float e = 0.5f;

  const struct {
    const char* what;
    Vector3 center;
    bool seen;
  } cases[] = {
      {"ahead", {0, 0, 10}, true},
      {"across the right edge", {halfWidth, 0, 10}, true},
      {"across the near plane", {0, 0, 0.3f}, true},
      {"across the far plane", {0, 0, 1000}, true},
      {"a unit right of it", {halfWidth + 1 + e, 0, 10}, false},
      {"a unit left of it", {-halfWidth - 1 - e, 0, 10}, false},
      {"a unit above it", {0, halfHeight + 1 + e, 10}, false},
      {"a unit below it", {0, -halfHeight - 1 - e, 10}, false},
      {"a unit behind the near plane", {0, 0, 0.3f - 1 - e}, false},
      {"a unit beyond the far plane", {0, 0, 1000 + 1 + e}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kl::GeometryUtility::TestPlanesAABB(planes, Bounds{c.center, {e, e, e}}), c.seen);
  }
}

}  // namespace
