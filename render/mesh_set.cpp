#include "render/mesh_set.h"

namespace kl::render {

MeshSet::MeshSet() {
  Add(Mesh::Sphere, 150, SphereGeometry(3));
  Add(Mesh::Sphere, 55, SphereGeometry(2));
  Add(Mesh::Sphere, 21, SphereGeometry(1));
  Add(Mesh::Sphere, 0, SphereGeometry(0));
  Add(Mesh::Cylinder, 60, CylinderGeometry(18));
  Add(Mesh::Cylinder, 0, CylinderGeometry(10));
  struct Limb {
    Mesh mesh;
    float start, end;
  };
  for (Limb limb : {Limb{Mesh::LimbRoundStart, 1, 0}, Limb{Mesh::LimbRoundEnd, 0, 1},
                    Limb{Mesh::LimbRound, 1, 1}, Limb{Mesh::LimbBallEnd, 0, kJointBall}}) {
    Add(limb.mesh, 130, LimbGeometry(16, 4, limb.start, limb.end));
    Add(limb.mesh, 60, LimbGeometry(12, 3, limb.start, limb.end));
    Add(limb.mesh, 32, LimbGeometry(8, 2, limb.start, limb.end));
    Add(limb.mesh, 22, LimbGeometry(6, 2, limb.start, limb.end));
    Add(limb.mesh, 0, LimbGeometry(5, 2, limb.start, limb.end));
  }
  Add(Mesh::Box, 0, BoxGeometry());
  Add(Mesh::Quad, 0, QuadGeometry());
  Add(Mesh::Disc, 100, DiscGeometry(24));
  Add(Mesh::Disc, 0, DiscGeometry(12));
}

void MeshSet::Add(Mesh mesh, float minPixels, const Geometry& geometry) {
  auto slot = static_cast<int>(ranges_.size());
  ranges_.push_back({static_cast<int>(vertices_.size()), static_cast<unsigned>(indices_.size()),
                     static_cast<unsigned>(geometry.indices.size())});
  vertices_.insert(vertices_.end(), geometry.vertices.begin(), geometry.vertices.end());
  indices_.insert(indices_.end(), geometry.indices.begin(), geometry.indices.end());
  levels_[static_cast<int>(mesh)].push_back({minPixels, slot});
  reach_[static_cast<int>(mesh)] = geometry.reach;
}

const MeshSet::Level& MeshSet::Pick(Mesh mesh, float pixels) const {
  const std::vector<Level>& levels = levels_[static_cast<int>(mesh)];
  for (const Level& level : levels)
    if (pixels >= level.minPixels) return level;
  return levels.back();
}

}  // namespace kl::render
