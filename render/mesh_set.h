#pragma once
// The unit meshes at their levels of detail: round meshes have fewer sides the smaller they look
// on screen, each drawn with the coarsest level whose outline stays within kOutlinePixels of a
// true circle. Every
// level's vertices and triangles lie one after another in two arrays, so the window keeps them
// all in one buffer each for as long as it is open.
#include <span>
#include <vector>

#include "render/instances.h"
#include "render/mesh_geometry.h"

namespace kl::render {

// How much wider than its limb a ball at a knee, an elbow or a fist is.
constexpr float kJointBall = 1.35f;
// How far, in pixels, a round mesh's outline may stray from the true shape. At three pixels a
// figure's limbs and head show no corners in the arena's crowd; half a pixel less costs a
// quarter more triangles there.
constexpr float kOutlinePixels = 3;

class MeshSet {
 public:
  // Where one level's triangles lie in Vertices() and Indices(): `indexCount` indices from
  // `firstIndex`, which count from vertex `baseVertex`.
  struct Range {
    int baseVertex;
    unsigned firstIndex, indexCount;
  };
  struct Level {
    float minPixels;  // used from this size up
    int slot;         // its Range is Ranges()[slot]
    float deviation;  // Geometry::deviation
  };

  MeshSet();
  // The level of `mesh` for an instance whose diameter (X extent) covers `pixels` on screen: the
  // coarsest whose outline strays no more than kOutlinePixels there, else the finest.
  const Level& Pick(Mesh mesh, float pixels) const;
  // How far `mesh` reaches past the unit cube at every level (Geometry::reach).
  float Reach(Mesh mesh) const { return reach_[static_cast<int>(mesh)]; }

  std::span<const MeshVertex> Vertices() const { return vertices_; }
  std::span<const unsigned> Indices() const { return indices_; }
  std::span<const Range> Ranges() const { return ranges_; }

 private:
  // Adds the next coarser level of `mesh`.
  void Add(Mesh mesh, const Geometry& geometry);

  std::vector<Level> levels_[kMeshCount];  // finest first; the last one has minPixels 0
  float reach_[kMeshCount] = {};
  std::vector<Range> ranges_;
  std::vector<MeshVertex> vertices_;
  std::vector<unsigned> indices_;
};

}  // namespace kl::render
