#pragma once
// The unit meshes at their levels of detail: round meshes have fewer sides the smaller they look
// on screen, so that their outline stays within about a pixel and a half of a true circle.
#include <vector>

#include "render/instances.h"
#include "render/mesh_geometry.h"

namespace kl::render {

// How much wider than its limb a ball at a knee, an elbow or a fist is.
constexpr float kJointBall = 1.35f;

class MeshSet {
 public:
  MeshSet();
  // The geometry of `mesh` for an instance whose diameter (X extent) covers `pixels` on screen.
  const Geometry& Pick(Mesh mesh, float pixels) const;

 private:
  struct Level {
    float minPixels;  // used from this size up
    Geometry geometry;
  };
  std::vector<Level> levels_[kMeshCount];  // finest first; the last one has minPixels 0
};

}  // namespace kl::render
