// Instances turned into world-space triangles for one draw.
#include "render/draw_batch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kl::render {
namespace {

// One triangle of the unit cube's +X face.
Geometry OneTriangle() {
  Geometry g;
  g.vertices = {{{0.5f, -0.5f, -0.5f}, {1, 0, 0}},
                {{0.5f, 0.5f, -0.5f}, {1, 0, 0}},
                {{0.5f, 0.5f, 0.5f}, {1, 0, 0}}};
  g.indices = {0, 1, 2};
  return g;
}

Instance Tinted(const Matrix4x4& model, Color color, float emissive = 0) {
  InstanceLists lists;
  EXPECT_TRUE(lists.Add(Mesh::Box, model, color, emissive));
  return color.a < 1 ? lists.Blended(Mesh::Box).front() : lists.Opaque(Mesh::Box).front();
}

Vector3 Position(const DrawVertex& v) {
  return {v.position[0], v.position[1], v.position[2]};
}
Vector3 Normal(const DrawVertex& v) {
  return {v.normal[0], v.normal[1], v.normal[2]};
}

// Whether triangle `t` of the batch turns along the normals of its corners.
bool FacesOutwards(const DrawBatch& batch, size_t t) {
  const auto& v = batch.Vertices();
  const auto& i = batch.Indices();
  Vector3 a = Position(v[i[3 * t]]), b = Position(v[i[3 * t + 1]]), c = Position(v[i[3 * t + 2]]);
  return Vector3::Dot(Vector3::Cross(b - a, c - a), Normal(v[i[3 * t]])) > 0;
}

TEST(DrawBatch, PlacesEachInstanceInTheWorldWithItsColour) {
  DrawBatch batch;
  Geometry tri = OneTriangle();
  batch.Add(tri, Tinted(Matrix4x4::TRS({10, 0, 0}, Quaternion(), {2, 2, 2}), {1, 0.5f, 0}, 0.25f),
            {100, 0, 0});
  batch.Add(
      tri,
      Tinted(Matrix4x4::TRS({0, 5, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1}), {0, 0, 1, 0.5f}),
      {0, 5, -100});
  ASSERT_EQ(batch.Vertices().size(), 6u);
  ASSERT_EQ(batch.Indices().size(), 6u);

  const DrawVertex& first = batch.Vertices()[0];
  EXPECT_EQ(Position(first), Vector3(11, -1, -1));
  EXPECT_EQ(first.color[0], 255);
  EXPECT_EQ(first.color[1], 128);
  EXPECT_EQ(first.color[2], 0);
  EXPECT_EQ(first.color[3], 255);
  EXPECT_FLOAT_EQ(first.emissive, 0.25f);
  // The second instance's corners follow the first's, its +X face turned onto -Z.
  EXPECT_EQ(batch.Indices()[3], 3u);
  Vector3 n = Normal(batch.Vertices()[3]).Normalized();
  EXPECT_NEAR(n.z, -1, 1e-5);
  EXPECT_EQ(batch.Vertices()[3].color[3], 128);
  for (size_t t = 0; t < 2; ++t)
    EXPECT_TRUE(FacesOutwards(batch, t)) << t;

  batch.Clear();
  EXPECT_TRUE(batch.Vertices().empty());
  EXPECT_TRUE(batch.Indices().empty());
}

TEST(DrawBatch, AMirroringPlacementStillFacesOutwards) {
  DrawBatch batch;
  batch.Add(OneTriangle(), Tinted(Matrix4x4::TRS({}, Quaternion(), {-1, 1, 1}), Color::White()),
            {-100, 0, 0});
  EXPECT_LT(Normal(batch.Vertices()[0]).x, 0);
  ASSERT_EQ(batch.Indices().size(), 3u);
  EXPECT_TRUE(FacesOutwards(batch, 0));
}

// Faces seen from behind are left out before the driver sees them.
TEST(DrawBatch, KeepsOnlyTheFacesTurnedToTheEye) {
  struct Case {
    Vector3 eye;
    size_t faces;
  };
  Geometry box = BoxGeometry();
  for (Case c : {Case{{10, 0, 0}, 1}, Case{{0, -10, 0}, 1}, Case{{10, 10, 0}, 2},
                 Case{{10, 10, -10}, 3}, Case{{0, 0, 0}, 0}}) {
    DrawBatch batch;
    batch.Add(box, Tinted(Matrix4x4::Identity(), Color::White()), c.eye);
    EXPECT_EQ(batch.Vertices().size(), 24u);
    ASSERT_EQ(batch.Indices().size(), c.faces * 6) << c.eye.x << "," << c.eye.y << "," << c.eye.z;
    for (size_t t = 0; t < c.faces * 2; ++t) {
      const DrawVertex& corner = batch.Vertices()[batch.Indices()[3 * t]];
      EXPECT_LT(Vector3::Dot(Normal(corner), Position(corner) - c.eye), 0);
    }
  }
}

// A limb four times as long as it is thick: its round end is a half sphere of its thickness.
TEST(DrawBatch, ALongLimbKeepsRoundEnds) {
  DrawBatch batch;
  Geometry limb = LimbGeometry(8, 2, 0, 1);
  batch.Add(limb, Tinted(SegmentMatrix({0, 0, 0}, {0, 4, 0}, 1), Color::White()), {0, 100, 0});
  EXPECT_FALSE(batch.Indices().empty());
  float top = 0;
  for (const DrawVertex& v : batch.Vertices())
    top = std::max(top, v.position[1]);
  EXPECT_NEAR(top, 4.5f, 1e-4);
  for (size_t i = 0; i < limb.vertices.size(); ++i) {
    const DrawVertex& v = batch.Vertices()[i];
    if (v.position[1] <= 4) continue;
    // On the half sphere around the end (0, 4, 0), with its normal pointing out from there.
    Vector3 out = Position(v) - Vector3{0, 4, 0};
    EXPECT_NEAR(out.Magnitude(), 0.5f, 1e-4);
    EXPECT_GT(Vector3::Dot(Normal(v).Normalized(), out.Normalized()), 0.999f);
  }
  for (size_t t = 0; t < batch.Indices().size() / 3; ++t)
    EXPECT_TRUE(FacesOutwards(batch, t)) << t;
}

// A fist: a ball 1.35 times as wide as the forearm, centred on its end, which the tube meets.
TEST(DrawBatch, ABallEndIsCentredOnTheEndOfTheLimb) {
  DrawBatch batch;
  Geometry limb = LimbGeometry(8, 3, 0, 1.35f);
  batch.Add(limb, Tinted(SegmentMatrix({0, 0, 0}, {0, 4, 0}, 1), Color::White()), {0, 100, 0});
  float ball = 0.5f * 1.35f;
  for (const DrawVertex& v : batch.Vertices()) {
    Vector3 out = Position(v) - Vector3{0, 4, 0};
    if (v.position[1] < 3) continue;  // the tube's start
    EXPECT_NEAR(out.Magnitude(), ball, 1e-4) << v.position[1];
    if (v.position[1] > 4) {
      EXPECT_GT(Vector3::Dot(Normal(v).Normalized(), out / ball), 0.999f);
    }
  }
}

}  // namespace
}  // namespace kl::render
