#include "render/mesh_set.h"

namespace kl::render {

MeshSet::MeshSet() {
  auto& sphere = levels_[static_cast<int>(Mesh::Sphere)];
  sphere.push_back({150, SphereGeometry(3)});
  sphere.push_back({55, SphereGeometry(2)});
  sphere.push_back({21, SphereGeometry(1)});
  sphere.push_back({0, SphereGeometry(0)});
  auto& cylinder = levels_[static_cast<int>(Mesh::Cylinder)];
  cylinder.push_back({60, CylinderGeometry(18)});
  cylinder.push_back({0, CylinderGeometry(10)});
  struct Limb {
    Mesh mesh;
    float start, end;
  };
  for (Limb limb : {Limb{Mesh::LimbRoundStart, 1, 0}, Limb{Mesh::LimbRoundEnd, 0, 1},
                    Limb{Mesh::LimbRound, 1, 1}, Limb{Mesh::LimbBallEnd, 0, kJointBall}}) {
    auto& levels = levels_[static_cast<int>(limb.mesh)];
    levels.push_back({130, LimbGeometry(16, 4, limb.start, limb.end)});
    levels.push_back({60, LimbGeometry(12, 3, limb.start, limb.end)});
    levels.push_back({32, LimbGeometry(8, 2, limb.start, limb.end)});
    levels.push_back({22, LimbGeometry(6, 2, limb.start, limb.end)});
    levels.push_back({0, LimbGeometry(5, 2, limb.start, limb.end)});
  }
  levels_[static_cast<int>(Mesh::Box)].push_back({0, BoxGeometry()});
  levels_[static_cast<int>(Mesh::Quad)].push_back({0, QuadGeometry()});
  auto& disc = levels_[static_cast<int>(Mesh::Disc)];
  disc.push_back({100, DiscGeometry(24)});
  disc.push_back({0, DiscGeometry(12)});
}

const Geometry& MeshSet::Pick(Mesh mesh, float pixels) const {
  const std::vector<Level>& levels = levels_[static_cast<int>(mesh)];
  for (const Level& level : levels)
    if (pixels >= level.minPixels) return level.geometry;
  return levels.back().geometry;
}

}  // namespace kl::render
