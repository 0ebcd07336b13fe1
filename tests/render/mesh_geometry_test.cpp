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

// How deep `p` (a limb's point as At() gives it: the limb as long as it is thick) lies inside a
// limb's true shape: a tube of diameter 1 from y = -0.5 to 0.5 and the balls of its round ends.
float DepthInLimb(Vector3 p, float startSize, float endSize) {
  float depth = std::fabs(p.y) <= 0.5f ? 0.5f - std::hypot(p.x, p.z) : -1;
  for (auto [y, size] : {std::pair{-0.5f, startSize}, {0.5f, endSize}})
    if (size > 0) depth = std::max(depth, size / 2 - (p - Vector3{0, y, 0}).Magnitude());
  return depth;
}

// The deepest that points spread over a mesh's faces lie inside its true shape: the widest gap
// between its flat faces and the round shape, found by looking.
float DeepestGap(const Geometry& g, float (*depth)(Vector3)) {
  float deepest = 0;
  for (size_t i = 0; i < g.indices.size(); i += 3) {
    Vector3 a = At(g.vertices[g.indices[i]]), b = At(g.vertices[g.indices[i + 1]]),
            c = At(g.vertices[g.indices[i + 2]]);
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; i + j <= kSteps; ++j) {
        float u = static_cast<float>(i) / kSteps, v = static_cast<float>(j) / kSteps;
        deepest = std::max(deepest, depth(a + (b - a) * u + (c - a) * v));
      }
  }
  return deepest;
}

// Each round mesh owns up to how far its outline strays from the true shape: the detail levels
// are picked by it.
TEST(MeshGeometry, EachRoundMeshKnowsHowFarItStraysFromItsShape) {
  auto sphere = [](Vector3 p) { return 0.5f - p.Magnitude(); };
  auto cylinder = [](Vector3 p) {
    return std::min(0.5f - std::hypot(p.x, p.z), 0.5f - std::fabs(p.y));
  };
  auto round = [](Vector3 p) { return DepthInLimb(p, 1, 1); };
  auto ball = [](Vector3 p) { return DepthInLimb(p, 0, kJointBall); };
  struct Shape {
    const char* name;
    Geometry geometry;
    float (*depth)(Vector3);
  };
  const Shape shapes[] = {{"icosahedron", SphereGeometry(0), sphere},
                          {"fine sphere", SphereGeometry(3), sphere},
                          {"cylinder", CylinderGeometry(8), cylinder},
                          {"coarse round limb", LimbGeometry(4, 1, 1, 1), round},
                          {"round limb", LimbGeometry(12, 3, 1, 1), round},
                          {"limb ending in a coarse ball", LimbGeometry(5, 1, 0, kJointBall), ball},
                          {"limb ending in a ball", LimbGeometry(8, 3, 0, kJointBall), ball}};
  for (const Shape& shape : shapes) {
    float gap = DeepestGap(shape.geometry, shape.depth);
    EXPECT_GT(gap, 0) << shape.name;
    EXPECT_GE(shape.geometry.deviation, gap - 1e-5f) << shape.name;
    EXPECT_LE(shape.geometry.deviation, gap * 1.25f) << shape.name;
  }
  EXPECT_EQ(BoxGeometry().deviation, 0);
  EXPECT_EQ(LimbBands(4, 1), 1) << "a quarter turn each way";
  EXPECT_EQ(LimbBands(5, 1), 2);
  EXPECT_EQ(LimbBands(8, kJointBall), 3) << "a ball reaches round past the tube";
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

// Going down in size, each mesh switches to a coarser level as soon as that one's outline
// strays no more than kOutlinePixels, and never draws one straying further unless it has no
// finer one.
TEST(MeshSet, EachSizeGetsTheCoarsestLevelWhoseOutlineStaysClose) {
  MeshSet meshes;
  for (Mesh mesh : {Mesh::Sphere, Mesh::Cylinder, Mesh::Disc, Mesh::LimbRoundStart, Mesh::LimbRound,
                    Mesh::LimbBallEnd}) {
    const MeshSet::Level& finest = meshes.Pick(mesh, 1e9f);
    int switches = 0;
    const MeshSet::Level* above = &finest;
    for (float pixels = 600; pixels >= 1; pixels -= 0.25f) {
      const MeshSet::Level& level = meshes.Pick(mesh, pixels);
      if (level.slot != finest.slot) {
        EXPECT_LE(level.deviation * pixels, kOutlinePixels)
            << static_cast<int>(mesh) << " at " << pixels;
      }
      if (level.slot != above->slot) {
        ++switches;
        EXPECT_GT(level.deviation * (pixels + 0.25f), kOutlinePixels * 0.999f)
            << static_cast<int>(mesh) << ": coarser only from " << pixels;
      }
      above = &level;
    }
    EXPECT_GE(switches, 2) << static_cast<int>(mesh);
  }
}

// However large a limb looks, no limb of 3 to 16 sides and as many bands as those ask for, nor
// fewer, keeps its outline within kOutlinePixels with fewer triangles than the level it gets.
TEST(MeshSet, EachLimbSizeGetsTheFewestTrianglesThatKeepItsOutline) {
  MeshSet meshes;
  struct Limb {
    Mesh mesh;
    float start, end;
  };
  for (Limb limb : {Limb{Mesh::LimbRoundStart, 1, 0}, Limb{Mesh::LimbRound, 1, 1},
                    Limb{Mesh::LimbBallEnd, 0, kJointBall}}) {
    std::vector<Geometry> candidates;
    for (int segments = 3; segments <= 16; ++segments)
      for (int bands = 1; bands <= LimbBands(segments, std::max(limb.start, limb.end)); ++bands)
        candidates.push_back(LimbGeometry(segments, bands, limb.start, limb.end));
    for (float pixels : {4.0f, 9.0f, 13.0f, 18.0f, 22.0f, 30.0f, 45.0f, 60.0f, 90.0f, 150.0f}) {
      unsigned drawn = IndexCount(meshes, limb.mesh, pixels);
      for (const Geometry& g : candidates) {
        if (g.deviation * pixels <= kOutlinePixels) {
          EXPECT_LE(drawn, g.indices.size())
              << static_cast<int>(limb.mesh) << " at " << pixels << " px";
        }
      }
    }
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
      {Mesh::Cylinder, 0, CylinderGeometry(8)},
      {Mesh::LimbBallEnd, 0, LimbGeometry(3, 1, 0, kJointBall)},
      {Mesh::Disc, 0, DiscGeometry(8)},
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
