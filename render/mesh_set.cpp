#include "render/mesh_set.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace kl::render {

namespace {

// Limbs have from kFewestSides to kMostSides sides.
constexpr int kFewestSides = 3;
constexpr int kMostSides = 16;

// The levels of a limb with round ends of `start` and `end` (LimbGeometry), finest first: of
// every number of sides with up to as many bands as they ask for (LimbBands), each that strays
// further from the true shape than the one before has fewer triangles. Whatever its size on
// screen, a limb so gets the fewest triangles whose outline keeps within kOutlinePixels.
std::vector<Geometry> LimbLevels(float start, float end) {
  std::vector<Geometry> all;
  for (int segments = kFewestSides; segments <= kMostSides; ++segments)
    for (int bands = 1; bands <= LimbBands(segments, std::max(start, end)); ++bands)
      all.push_back(LimbGeometry(segments, bands, start, end));
  std::sort(all.begin(), all.end(), [](const Geometry& a, const Geometry& b) {
    return a.deviation != b.deviation ? a.deviation < b.deviation
                                      : a.indices.size() < b.indices.size();
  });
  std::vector<Geometry> levels;
  for (Geometry& g : all)
    if (levels.empty() || g.indices.size() < levels.back().indices.size())
      levels.push_back(std::move(g));
  return levels;
}

}  // namespace

MeshSet::MeshSet() {
  for (int refinements = 3; refinements >= 0; --refinements)
    Add(Mesh::Sphere, SphereGeometry(refinements));
  for (int segments : {18, 12, 8})
    Add(Mesh::Cylinder, CylinderGeometry(segments));
  struct Limb {
    Mesh mesh;
    float start, end;
  };
  for (Limb limb : {Limb{Mesh::LimbRoundStart, 1, 0}, Limb{Mesh::LimbRoundEnd, 0, 1},
                    Limb{Mesh::LimbRound, 1, 1}, Limb{Mesh::LimbBallEnd, 0, kJointBall}})
    for (const Geometry& level : LimbLevels(limb.start, limb.end))
      Add(limb.mesh, level);
  Add(Mesh::Box, BoxGeometry());
  Add(Mesh::Quad, QuadGeometry());
  for (int segments : {24, 16, 12, 8})
    Add(Mesh::Disc, DiscGeometry(segments));
}

void MeshSet::Add(Mesh mesh, const Geometry& geometry) {
  auto slot = static_cast<int>(ranges_.size());
  ranges_.push_back({static_cast<int>(vertices_.size()), static_cast<unsigned>(indices_.size()),
                     static_cast<unsigned>(geometry.indices.size())});
  vertices_.insert(vertices_.end(), geometry.vertices.begin(), geometry.vertices.end());
  indices_.insert(indices_.end(), geometry.indices.begin(), geometry.indices.end());
  std::vector<Level>& levels = levels_[static_cast<int>(mesh)];
  // The finer level is needed from the size at which this one's outline strays too far.
  if (!levels.empty())
    levels.back().minPixels = geometry.deviation > 0 ? kOutlinePixels / geometry.deviation
                                                     : std::numeric_limits<float>::infinity();
  levels.push_back({0, slot, geometry.deviation});
  reach_[static_cast<int>(mesh)] = geometry.reach;
}

const MeshSet::Level& MeshSet::Pick(Mesh mesh, float pixels) const {
  const std::vector<Level>& levels = levels_[static_cast<int>(mesh)];
  for (const Level& level : levels)
    if (pixels >= level.minPixels) return level;
  return levels.back();
}

}  // namespace kl::render
