// Leaving out what the camera cannot see, and judging how large an instance looks.
#include "render/visibility.h"

#include <gtest/gtest.h>

#include "platform/camera.h"

namespace kl::render {
namespace {

// An instance of a unit mesh placed by translation, rotation and size.
Instance Placed(Vector3 at, Vector3 size, Quaternion rotation = Quaternion()) {
  InstanceLists lists;
  EXPECT_TRUE(lists.Add(Mesh::Box, Matrix4x4::TRS(at, rotation, size), Color::White(), 0));
  return lists.Opaque(Mesh::Box).front();
}

// A camera at the origin looking along +Z: 90 degrees of view, square, 0.5 to 100 units.
std::array<Plane, 6> Planes() {
  return GeometryUtility::CalculateFrustumPlanes(Matrix4x4::Perspective(90, 1, 0.5f, 100));
}

TEST(Visibility, OnlyWhatLiesWhollyOutsideTheViewIsLeftOut) {
  struct Case {
    const char* what;
    Instance instance;
    bool seen;
  };
  const Case cases[] = {
      {"ahead", Placed({0, 0, 10}, {1, 1, 1}), true},
      {"behind the camera", Placed({0, 0, -5}, {1, 1, 1}), false},
      {"far to the left", Placed({-30, 0, 10}, {1, 1, 1}), false},
      {"just past the right edge", Placed({10.8f, 0, 10}, {1, 1, 1}), true},
      {"wholly past the right edge", Placed({11.2f, 0, 10}, {0.3f, 1, 1}), false},
      {"beyond the far plane", Placed({0, 0, 120}, {1, 1, 1}), false},
      {"a street from behind the camera to far ahead", Placed({0, -1, 10}, {12, 0.1f, 60}), true},
      // Centred well outside the view, but turned so that its length reaches into it.
      {"a long beam turned into the view",
       Placed({-20, 0, 8}, {1, 1, 26}, Quaternion::Euler(0, 90, 0)), true},
      {"a beam beside the view along its edge", Placed({-20, 0, 8}, {1, 1, 20}), false},
  };
  auto planes = Planes();
  for (const Case& c : cases)
    EXPECT_EQ(InView(c.instance, planes, 0), c.seen) << c.what;
}

// A limb's round end reaches past the end of its tube: half its thickness for a half sphere.
TEST(Visibility, ALimbsRoundEndsCountAsPartOfIt) {
  auto planes = Planes();
  // Ahead of the camera, its upper end 0.1 units below the bottom of the view.
  Instance limb = Placed({0, -11, 10}, {0.8f, 1, 0.8f});
  EXPECT_FALSE(InView(limb, planes, 0));
  EXPECT_TRUE(InView(limb, planes, 0.5f));
  EXPECT_FALSE(InView(Placed({0, -11.5f, 10}, {0.8f, 1, 0.8f}), planes, 0.5f));
  EXPECT_TRUE(InView(Placed({0, -11.5f, 10}, {0.8f, 1, 0.8f}), planes, 1));
}

TEST(Visibility, PixelSizeShrinksWithDistanceAndGrowsWithTheDiameter) {
  Vector3 eye;
  float near = PixelSize(Placed({0, 0, 10.5f}, {1, 1, 1}), eye, 500);
  EXPECT_NEAR(near, 50, 1e-3);
  EXPECT_NEAR(PixelSize(Placed({0, 0, 20.5f}, {1, 1, 1}), eye, 500), 25, 1e-3);
  EXPECT_NEAR(PixelSize(Placed({0, 0, 10.5f}, {1, 1, 1}), eye, 1000), 100, 1e-3);
  EXPECT_GT(PixelSize(Placed({0, 0, 20}, {2, 1, 1}), eye, 500),
            PixelSize(Placed({0, 0, 20}, {1, 1, 1}), eye, 500));
  // A long limb is judged by its thickness.
  EXPECT_NEAR(PixelSize(Placed({0, 0, 10.5f}, {1, 6, 1}), eye, 500), 50, 1e-3);
  EXPECT_GT(PixelSize(Placed({0, 0, 0.2f}, {1, 1, 1}), eye, 500), 1e6f);
}

}  // namespace
}  // namespace kl::render
