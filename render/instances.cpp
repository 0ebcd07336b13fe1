/*
 * Sorts placed meshes into opaque and blended lists by alpha, and builds matrices that span two
 * points. Add works out the normal matrix once per instance; Clear empties the lists but leaves
 * their capacity for refilling.
 */
#include "render/instances.h"

#include <algorithm>
#include <cmath>

namespace kl::render {

void InstanceLists::Clear() {
  for (auto& list : opaque_)
    list.clear();
  for (auto& list : blended_)
    list.clear();
}

bool InstanceLists::Add(Mesh mesh, const Matrix4x4& m, Color color, float emissive) {
  // The inverse transpose of the linear part, from its cofactors.
  float a = m(0, 0), b = m(0, 1), c = m(0, 2);
  float d = m(1, 0), e = m(1, 1), f = m(1, 2);
  float g = m(2, 0), h = m(2, 1), i = m(2, 2);
  float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
  float det = a * c00 + b * c01 + c * c02;
  // The determinant is a volume scale: a flattened matrix gives 0, and a uniform scale below about
  // 1e-4 is refused too.
  if (std::fabs(det) < 1e-12f) return false;
  float k = 1.0f / det;
  Instance out;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      out.model[row * 4 + col] = m(row, col);
  // Cofactors over the determinant are already the inverse transpose: a stretch of 2 along X gives
  // normal[0] = 1 / 2.
  const float cof[9] = {c00,           c01,           c02,           c * h - b * i, a * i - c * g,
                        b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d};
  for (int n = 0; n < 9; ++n)
    out.normal[n] = cof[n] * k;
  out.color[0] = color.r;
  out.color[1] = color.g;
  out.color[2] = color.b;
  out.color[3] = color.a;
  out.emissive = emissive;
  (color.a < 1.0f ? blended_ : opaque_)[Index(mesh)].push_back(out);
  return true;
}

size_t InstanceLists::Count() const {
  size_t n = 0;
  for (int i = 0; i < kMeshCount; ++i)
    n += opaque_[i].size() + blended_[i].size();
  return n;
}

Matrix4x4 SegmentMatrix(Vector3 a, Vector3 b, float thickness) {
  Vector3 axis = b - a;
  float length = axis.Magnitude();
  Vector3 y = length > 1e-6f ? axis / length : Vector3::Up();
  // A helper nearly parallel to y would make the cross product vanish, so steep segments use
  // Right.
  Vector3 helper = std::fabs(y.y) < 0.9f ? Vector3::Up() : Vector3::Right();
  Vector3 x = Vector3::Cross(helper, y).Normalized();
  Vector3 z = Vector3::Cross(x, y);
  Vector3 mid = (a + b) * 0.5f;
  Matrix4x4 m;
  // The minimum length keeps a segment with coinciding ends from flattening the matrix, which Add
  // would refuse.
  const Vector3 cols[4] = {x * thickness, y * std::max(length, 1e-4f), z * thickness, mid};
  for (int col = 0; col < 4; ++col) {
    m(0, col) = cols[col].x;
    m(1, col) = cols[col].y;
    m(2, col) = cols[col].z;
  }
  return m;
}

}  // namespace kl::render
