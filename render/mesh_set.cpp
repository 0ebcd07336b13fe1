#include "render/mesh_set.h"

#include <algorithm>
#include <limits>

namespace kl::render {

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
                    Limb{Mesh::LimbRound, 1, 1}, Limb{Mesh::LimbBallEnd, 0, kJointBall}}) {
    int bands = 0;
    for (int segments : {16, 12, 8, 6, 5, 4}) {
      // Bands as fine as the sides, but never more than a finer level has.
      int fit = LimbBands(segments, std::max(limb.start, limb.end));
      bands = bands ? std::min(bands, fit) : fit;
      Add(limb.mesh, LimbGeometry(segments, bands, limb.start, limb.end));
    }
  }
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
