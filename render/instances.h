#pragma once
// What the world pass draws, as instances of a few unit meshes: each instance places a mesh by
// an affine matrix and gives it a colour. Collecting them reads the scene and changes nothing.
// Game thread.
#include <array>
#include <vector>

#include "platform/math.h"

namespace kl::render {

// The unit meshes: a box of side 1, a sphere and a cylinder of diameter 1 (the cylinder along
// +Y, height 1), a square in the X-Y plane, a flat disc on the X-Z plane (blob shadows), and
// figures' limbs: tubes of diameter 1 along +Y from y = -0.5 to 0.5 closed by a half sphere of
// their thickness at the start (-Y), the end (+Y) or both, or ending in a ball wider than the
// tube (knees, elbows, fists); an open end lies inside another limb's round end.
enum class Mesh {
  Box,
  Sphere,
  Cylinder,
  Quad,
  Disc,
  LimbRoundStart,
  LimbRoundEnd,
  LimbRound,
  LimbBallEnd,
  Count
};
constexpr int kMeshCount = static_cast<int>(Mesh::Count);

// One drawn mesh.
struct Instance {
  float model[12];  // rows 0..2 of the model matrix (row-major, affine)
  float normal[9];  // rows 0..2 of the inverse transpose of its linear part
  float color[4];   // linear RGB and alpha
  float emissive;   // 0 lit .. 1 full colour
};

// Instances by mesh, opaque ones apart from blended ones (alpha below 1, shadows).
class InstanceLists {
 public:
  void Clear();
  // Adds `mesh` placed by `model`; false (nothing added) when the matrix is degenerate.
  bool Add(Mesh mesh, const Matrix4x4& model, Color color, float emissive);
  const std::vector<Instance>& Opaque(Mesh mesh) const { return opaque_[Index(mesh)]; }
  const std::vector<Instance>& Blended(Mesh mesh) const { return blended_[Index(mesh)]; }
  size_t Count() const;

 private:
  static size_t Index(Mesh mesh) { return static_cast<size_t>(mesh); }
  std::array<std::vector<Instance>, kMeshCount> opaque_;
  std::array<std::vector<Instance>, kMeshCount> blended_;
};

// A matrix that stretches the unit cylinder (or a sphere's diameter) from `a` to `b` with
// diameter `thickness`.
Matrix4x4 SegmentMatrix(Vector3 a, Vector3 b, float thickness);

}  // namespace kl::render
