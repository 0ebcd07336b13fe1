// Instances gathered into one draw per mesh level, as the world shader reads them.
#include "render/instance_batch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "render/mesh_geometry.h"

namespace kl::render {
namespace {

Instance Drawn(const Matrix4x4& model, Color color = Color::White(), float emissive = 0) {
  InstanceLists lists;
  EXPECT_TRUE(lists.Add(Mesh::Box, model, color, emissive));
  return color.a < 1 ? lists.Blended(Mesh::Box).front() : lists.Opaque(Mesh::Box).front();
}

// Where the world shader draws `v` of the unit mesh for record `r` (InstanceRecord's rule).
Vector3 WorldPoint(const InstanceRecord& r, const MeshVertex& v) {
  Vector3 p = v.position;
  float out[3];
  for (int row = 0; row < 3; ++row) {
    const float* m = r.model + row * 4;
    out[row] = m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3] + r.lift[row] * v.lift;
  }
  return {out[0], out[1], out[2]};
}

Vector3 WorldNormal(const InstanceRecord& r, const MeshVertex& v) {
  Vector3 d = {v.normal.x, v.normal.y * r.lift[3], v.normal.z};
  float out[3];
  for (int row = 0; row < 3; ++row) {
    const float* n = r.normal + row * 3;
    out[row] = n[0] * d.x + n[1] * d.y + n[2] * d.z;
  }
  return Vector3{out[0], out[1], out[2]}.Normalized();
}

TEST(InstanceBatch, GathersOneDrawPerLevelOpaqueOnesFirst) {
  InstanceBatch batch;
  batch.Clear(3);
  batch.Add(2, Drawn(Matrix4x4::TRS({1, 0, 0}, Quaternion(), {1, 1, 1}), {0, 0, 1, 0.5f}), false,
            true);
  batch.Add(1, Drawn(Matrix4x4::TRS({2, 0, 0}, Quaternion(), {1, 1, 1}), {1, 0.5f, 0}, 0.25f),
            false, false);
  batch.Add(2, Drawn(Matrix4x4::TRS({3, 0, 0}, Quaternion(), {1, 1, 1})), false, false);
  batch.Add(1, Drawn(Matrix4x4::TRS({4, 0, 0}, Quaternion(), {-1, 1, 1})), false, false);
  batch.Add(1, Drawn(Matrix4x4::TRS({5, 0, 0}, Quaternion(), {1, 1, 1})), false, false);
  batch.Finish();

  struct Expected {
    int slot;
    bool mirrored, blended;
    size_t count;
    std::vector<float> xs;  // where each record places the mesh's centre
  };
  const Expected expected[] = {
      {1, false, false, 2, {2, 5}},
      {1, true, false, 1, {4}},
      {2, false, false, 1, {3}},
      {2, false, true, 1, {1}},
  };
  ASSERT_EQ(batch.Draws().size(), std::size(expected));
  size_t first = 0;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const InstanceBatch::Draw& d = batch.Draws()[i];
    const Expected& e = expected[i];
    EXPECT_EQ(d.slot, e.slot) << i;
    EXPECT_EQ(d.mirrored, e.mirrored) << i;
    EXPECT_EQ(d.blended, e.blended) << i;
    EXPECT_EQ(d.first, first) << i;
    ASSERT_EQ(d.count, e.count) << i;
    for (size_t k = 0; k < d.count; ++k)
      EXPECT_EQ(batch.Records()[d.first + k].model[3], e.xs[k]) << i;
    first += d.count;
  }
  EXPECT_EQ(batch.Records().size(), first);

  const InstanceRecord& orange = batch.Records()[0];
  EXPECT_EQ(orange.color[0], 255);
  EXPECT_EQ(orange.color[1], 128);
  EXPECT_EQ(orange.color[2], 0);
  EXPECT_EQ(orange.color[3], 255);
  EXPECT_FLOAT_EQ(orange.emissive, 0.25f);
  EXPECT_EQ(batch.Records().back().color[3], 128);

  // A new frame starts empty.
  batch.Clear(3);
  batch.Finish();
  EXPECT_TRUE(batch.Draws().empty());
  EXPECT_TRUE(batch.Records().empty());
}

// The normal matrix turns a mirrored mesh's normals outwards: the +X face of a box mirrored in
// X faces -X.
TEST(InstanceBatch, AMirroringPlacementKeepsItsNormalsOutwards) {
  InstanceBatch batch;
  batch.Clear(1);
  batch.Add(0, Drawn(Matrix4x4::TRS({}, Quaternion(), {-1, 1, 1})), false, false);
  batch.Finish();
  ASSERT_EQ(batch.Draws().size(), 1u);
  EXPECT_TRUE(batch.Draws()[0].mirrored);
  MeshVertex plusX{{0.5f, 0, 0}, {1, 0, 0}};
  EXPECT_EQ(WorldPoint(batch.Records()[0], plusX), Vector3(-0.5f, 0, 0));
  EXPECT_NEAR(WorldNormal(batch.Records()[0], plusX).x, -1, 1e-6);
}

// A limb four times as long as it is thick: its round end is a half sphere of its thickness.
TEST(InstanceBatch, ALongLimbKeepsRoundEnds) {
  Geometry limb = LimbGeometry(8, 2, 0, 1);
  InstanceBatch batch;
  batch.Clear(1);
  batch.Add(0, Drawn(SegmentMatrix({0, 0, 0}, {0, 4, 0}, 1)), true, false);
  batch.Finish();
  const InstanceRecord& r = batch.Records()[0];
  float top = 0;
  for (const MeshVertex& v : limb.vertices) {
    Vector3 p = WorldPoint(r, v);
    top = std::max(top, p.y);
    if (p.y <= 4) continue;
    // On the half sphere around the end (0, 4, 0), with its normal pointing out from there.
    Vector3 out = p - Vector3{0, 4, 0};
    EXPECT_NEAR(out.Magnitude(), 0.5f, 1e-4);
    EXPECT_GT(Vector3::Dot(WorldNormal(r, v), out.Normalized()), 0.999f);
  }
  EXPECT_NEAR(top, 4.5f, 1e-4);
}

// A fist: a ball 1.35 times as wide as the forearm, centred on its end, which the tube meets.
TEST(InstanceBatch, ABallEndIsCentredOnTheEndOfTheLimb) {
  Geometry limb = LimbGeometry(8, 3, 0, 1.35f);
  InstanceBatch batch;
  batch.Clear(1);
  batch.Add(0, Drawn(SegmentMatrix({0, 0, 0}, {0, 4, 0}, 1)), true, false);
  batch.Finish();
  const InstanceRecord& r = batch.Records()[0];
  float ball = 0.5f * 1.35f;
  for (const MeshVertex& v : limb.vertices) {
    Vector3 p = WorldPoint(r, v);
    if (p.y < 3) continue;  // the tube's start
    Vector3 out = p - Vector3{0, 4, 0};
    EXPECT_NEAR(out.Magnitude(), ball, 1e-4) << p.y;
    if (p.y > 4) {
      EXPECT_GT(Vector3::Dot(WorldNormal(r, v), out / ball), 0.999f);
    }
  }
}

}  // namespace
}  // namespace kl::render
