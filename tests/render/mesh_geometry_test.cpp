// The unit meshes the world is drawn with: faces seen from behind are culled, so every triangle
// must turn along its outward normal, and the closed ones must enclose their shape without a
// gap.
#include "render/mesh_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "render/mesh_set.h"

namespace kl::render {
namespace {

struct Case {
  std::string name;
  Geometry geometry;
  float volume;     // enclosed volume of the true shape, for closed meshes; 0 for open ones
  float tolerance;  // share of it that the flat faces may cut off
};

// Where a vertex lies on a limb as long as it is thick, or on any other mesh.
Vector3 At(const MeshVertex& v) {
  return v.position + Vector3{0, v.lift, 0};
}

// The volume a closed mesh encloses, from its triangles (positive when they face outwards).
float SignedVolume(const Geometry& g) {
  float v = 0;
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    Vector3 a = At(g.vertices[g.indices[i]]), b = At(g.vertices[g.indices[i + 1]]),
            c = At(g.vertices[g.indices[i + 2]]);
    v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6;
  }
  return v;
}

std::vector<Case> Cases() {
  const float sphere = kPi / 6, cylinder = kPi / 4;
  return {{"box", BoxGeometry(), 1, 1e-5f},
          {"fine sphere", SphereGeometry(3), sphere, 0.03f},
          {"icosahedron", SphereGeometry(0), sphere, 0.4f},
          {"once refined sphere", SphereGeometry(1), sphere, 0.2f},
          {"cylinder", CylinderGeometry(18), cylinder, 0.03f},
          {"limb round at both ends", LimbGeometry(12, 3, 1, 1), cylinder + sphere, 0.1f},
          {"coarse limb round at both ends", LimbGeometry(6, 1, 1, 1), 0, 0},
          {"limb round at its start", LimbGeometry(8, 2, 1, 0), 0, 0},
          {"limb round at its end", LimbGeometry(8, 2, 0, 1), 0, 0},
          {"limb ending in a ball", LimbGeometry(6, 2, 0, 1.35f), 0, 0},
          {"quad", QuadGeometry(), 0, 0},
          {"disc", DiscGeometry(20), 0, 0}};
}

TEST(MeshGeometry, EveryTriangleTurnsAlongTheNormalsOfItsCorners) {
  for (const Case& c : Cases()) {
    const Geometry& g = c.geometry;
    ASSERT_FALSE(g.indices.empty()) << c.name;
    ASSERT_EQ(g.indices.size() % 3, 0u) << c.name;
    for (size_t i = 0; i < g.indices.size(); i += 3) {
      ASSERT_LT(std::max({g.indices[i], g.indices[i + 1], g.indices[i + 2]}), g.vertices.size())
          << c.name;
      const MeshVertex& a = g.vertices[g.indices[i]];
      const MeshVertex& b = g.vertices[g.indices[i + 1]];
      const MeshVertex& d = g.vertices[g.indices[i + 2]];
      Vector3 face = Vector3::Cross(At(b) - At(a), At(d) - At(a));
      ASSERT_GT(face.Magnitude(), 1e-6f) << c.name << ": degenerate triangle " << i / 3;
      for (const MeshVertex* corner : {&a, &b, &d})
        EXPECT_GT(Vector3::Dot(face, corner->normal), 0) << c.name << ": triangle " << i / 3;
    }
    // Within the unit cube, grown by the reach the mesh owns up to.
    float bound = 0.5f + g.reach + 1e-6f;
    for (const MeshVertex& v : g.vertices) {
      EXPECT_LE(std::fabs(v.position.x), bound) << c.name;
      EXPECT_LE(std::fabs(At(v).y), bound) << c.name;
      EXPECT_LE(std::fabs(v.position.z), bound) << c.name;
    }
  }
}

TEST(MeshGeometry, ClosedMeshesEncloseTheirShape) {
  for (const Case& c : Cases()) {
    if (c.volume == 0) continue;
    EXPECT_NEAR(SignedVolume(c.geometry), c.volume, c.volume * c.tolerance) << c.name;
  }
}

// Each edge of a closed mesh borders two triangles, once each way round: no crack opens where a
// limb's round end meets its tube, nor between a sphere's refined faces.
TEST(MeshGeometry, RoundClosedMeshesAreWatertight) {
  const std::pair<const char*, Geometry> meshes[] = {
      {"limb with 6 sides", LimbGeometry(6, 2, 1, 1)},
      {"limb with 16 sides", LimbGeometry(16, 4, 1, 1)},
      {"limb with a ball at either end", LimbGeometry(8, 3, 1.35f, 1.35f)},
      {"icosahedron", SphereGeometry(0)},
      {"sphere refined twice", SphereGeometry(2)}};
  for (const auto& [name, g] : meshes) {
    std::map<std::pair<unsigned, unsigned>, int> edges;
    for (size_t i = 0; i < g.indices.size(); i += 3)
      for (int k = 0; k < 3; ++k)
        ++edges[{g.indices[i + k], g.indices[i + (k + 1) % 3]}];
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << name;
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u)
          << name << ": open edge " << edge.first << "-" << edge.second;
    }
  }
}

TEST(MeshGeometry, EachRefinementOfTheSphereTriplesItsFacesOnTheSphere) {
  for (int refinements = 0; refinements <= 3; ++refinements) {
    Geometry g = SphereGeometry(refinements);
    EXPECT_EQ(g.indices.size(), 3 * 20 * static_cast<size_t>(std::pow(3, refinements)));
    for (const MeshVertex& v : g.vertices) {
      EXPECT_NEAR(v.position.Magnitude(), 0.5f, 1e-5) << refinements;
      EXPECT_NEAR(Vector3::Dot(v.normal, v.position * 2), 1, 1e-5) << refinements;
    }
  }
}

TEST(MeshGeometry, TheQuadShowsAFaceToEitherSide) {
  Geometry quad = QuadGeometry();
  int front = 0, back = 0;
  for (const MeshVertex& v : quad.vertices)
    (v.normal.z > 0 ? front : back) += 1;
  EXPECT_EQ(front, 4);
  EXPECT_EQ(back, 4);
  EXPECT_EQ(quad.indices.size(), 12u);
}

unsigned IndexCount(const MeshSet& meshes, Mesh mesh, float pixels) {
  return meshes.Ranges()[static_cast<size_t>(meshes.Pick(mesh, pixels).slot)].indexCount;
}

TEST(MeshSet, SmallerOnScreenMeansFewerTriangles) {
  MeshSet meshes;
  for (Mesh mesh : {Mesh::Sphere, Mesh::Cylinder, Mesh::LimbRound, Mesh::LimbBallEnd}) {
    unsigned previous = IndexCount(meshes, mesh, 2000);
    for (float pixels : {200.0f, 50.0f, 10.0f, 0.0f, -1.0f, std::nanf("")}) {
      unsigned now = IndexCount(meshes, mesh, pixels);
      EXPECT_LE(now, previous) << static_cast<int>(mesh) << " at " << pixels;
      EXPECT_GT(now, 0u);
      previous = now;
    }
    EXPECT_LT(IndexCount(meshes, mesh, 0), IndexCount(meshes, mesh, 2000));
  }
}

// Each level's triangles, read from the shared arrays through its range, are the level's own
// mesh: the same corners in the same order, none reaching into a neighbour's vertices.
TEST(MeshSet, EachLevelsRangeHoldsItsOwnMesh) {
  MeshSet meshes;
  struct Case {
    Mesh mesh;
    float pixels;
    Geometry geometry;
  };
  const Case cases[] = {
      {Mesh::Sphere, 1000, SphereGeometry(3)},
      {Mesh::Sphere, 0, SphereGeometry(0)},
      {Mesh::Cylinder, 0, CylinderGeometry(10)},
      {Mesh::LimbBallEnd, 40, LimbGeometry(8, 2, 0, kJointBall)},
      {Mesh::Disc, 0, DiscGeometry(12)},
  };
  for (const Case& c : cases) {
    const MeshSet::Range& r =
        meshes.Ranges()[static_cast<size_t>(meshes.Pick(c.mesh, c.pixels).slot)];
    ASSERT_EQ(r.indexCount, c.geometry.indices.size()) << static_cast<int>(c.mesh);
    for (unsigned i = 0; i < r.indexCount; ++i) {
      unsigned own = c.geometry.indices[i];
      ASSERT_EQ(meshes.Indices()[r.firstIndex + i], own);
      const MeshVertex& v = meshes.Vertices()[static_cast<size_t>(r.baseVertex) + own];
      EXPECT_EQ(v.position, c.geometry.vertices[own].position);
      EXPECT_EQ(v.lift, c.geometry.vertices[own].lift);
    }
    EXPECT_EQ(meshes.Reach(c.mesh), c.geometry.reach);
  }
}

}  // namespace
}  // namespace kl::render
