#pragma once
// Triangles of many instances in world space, for one draw call: the CPU places each instance's
// unit mesh, so the driver sees a few large draws instead of hundreds of small ones (under a
// software renderer each draw and each instance carries a fixed cost). Main thread.
#include <cstdint>
#include <span>
#include <vector>

#include "render/instances.h"
#include "render/mesh_geometry.h"

namespace kl::render {

// One vertex as the world shader reads it.
struct DrawVertex {
  float position[3];  // world space
  float normal[3];    // world space, not normalised
  uint8_t color[4];   // linear RGB and alpha, 0..255
  float emissive;     // 0 lit .. 1 full colour
};

class DrawBatch {
 public:
  void Clear();
  // Appends `mesh` placed, coloured and lit as `instance` says, with only the triangles that
  // face `eye`. A mirroring placement keeps its triangles turning along their outward normals;
  // a limb's round ends keep their shape.
  void Add(const Geometry& mesh, const Instance& instance, Vector3 eye);
  std::span<const DrawVertex> Vertices() const { return {vertices_.data(), vertexCount_}; }
  std::span<const unsigned> Indices() const { return {indices_.data(), indexCount_}; }

 private:
  // The vectors only grow (what lies past the counts is left over from earlier frames), so a
  // frame does not clear memory it is about to fill.
  std::vector<DrawVertex> vertices_;
  std::vector<unsigned> indices_;
  size_t vertexCount_ = 0, indexCount_ = 0;
};

}  // namespace kl::render
