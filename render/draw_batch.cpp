#include "render/draw_batch.h"

#include <algorithm>
#include <cmath>

namespace kl::render {

namespace {

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Vector3 Position(const DrawVertex& v) {
  return {v.position[0], v.position[1], v.position[2]};
}

// Makes room for `count` entries past the first `used` ones.
template <typename T>
T* Room(std::vector<T>& v, size_t used, size_t count) {
  if (v.size() < used + count) v.resize(std::max(used + count, v.size() * 2));
  return v.data() + used;
}

}  // namespace

void DrawBatch::Clear() {
  vertexCount_ = 0;
  indexCount_ = 0;
}

void DrawBatch::Add(const Geometry& mesh, const Instance& instance, Vector3 eye) {
  const float* m = instance.model;
  const float* n = instance.normal;
  auto base = static_cast<unsigned>(vertexCount_);
  DrawVertex v{};
  for (int i = 0; i < 4; ++i)
    v.color[i] = Byte(instance.color[i]);
  v.emissive = instance.emissive;
  // A lifted vertex moves along the Y axis by its lift times the X extent, and its normal's Y
  // part is stretched back by the Y over the X extent, so round ends stay round.
  float lift[3] = {}, stretch = 1;
  if (mesh.reach > 0) {
    float across = std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]);
    float along = std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]);
    for (int row = 0; row < 3; ++row)
      lift[row] = m[row * 4 + 1] * across / along;
    stretch = along / across;
  }
  DrawVertex* out = Room(vertices_, vertexCount_, mesh.vertices.size());
  vertexCount_ += mesh.vertices.size();
  for (const MeshVertex& in : mesh.vertices) {
    Vector3 p = in.position, d = {in.normal.x, in.normal.y * stretch, in.normal.z};
    for (int row = 0; row < 3; ++row) {
      const float* a = m + row * 4;
      const float* b = n + row * 3;
      v.position[row] = a[0] * p.x + a[1] * p.y + a[2] * p.z + a[3] + lift[row] * in.lift;
      v.normal[row] = b[0] * d.x + b[1] * d.y + b[2] * d.z;
    }
    *out++ = v;
  }
  // The normal matrix is the inverse transpose: its determinant has the placement's sign, and a
  // mirroring placement turns every triangle the other way round.
  float det = n[0] * (n[4] * n[8] - n[5] * n[7]) - n[1] * (n[3] * n[8] - n[5] * n[6]) +
              n[2] * (n[3] * n[7] - n[4] * n[6]);
  int second = det >= 0 ? 1 : 2, third = det >= 0 ? 2 : 1;
  unsigned* index = Room(indices_, indexCount_, mesh.indices.size());
  const unsigned* start = index;
  const DrawVertex* placed = vertices_.data() + base;
  const unsigned* tri = mesh.indices.data();
  for (size_t i = 0, count = mesh.indices.size(); i + 2 < count; i += 3) {
    unsigned a = tri[i], b = tri[i + second], c = tri[i + third];
    Vector3 pa = Position(placed[a]);
    Vector3 face = Vector3::Cross(Position(placed[b]) - pa, Position(placed[c]) - pa);
    index[0] = base + a;
    index[1] = base + b;
    index[2] = base + c;
    // A triangle seen from behind is written over by the next one: the driver would cull it
    // after all the work of taking it in. (No branch: about half of them go.)
    index += Vector3::Dot(face, pa - eye) > 0 ? 0 : 3;
  }
  indexCount_ += static_cast<size_t>(index - start);
}

}  // namespace kl::render
