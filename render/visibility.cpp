/*
 * Culls and measures instances straight from their model matrix: columns 0 to 2 are the unit
 * cube's edges in world space and column 3 is its centre. Neither test looks at mesh vertices.
 */
#include "render/visibility.h"

#include <cmath>
#include <limits>

namespace kl::render {

namespace {

// The matrix is stored as rows of four: column 3 reads elements 3, 7 and 11.
Vector3 Column(const Instance& instance, int col) {
  return {instance.model[col], instance.model[4 + col], instance.model[8 + col]};
}

}  // namespace

bool InView(const Instance& instance, const std::array<Plane, 6>& planes, float reach) {
  Vector3 center = Column(instance, 3);
  Vector3 axes[3] = {Column(instance, 0), Column(instance, 1), Column(instance, 2)};
  float margin = reach * axes[0].Magnitude();
  for (const Plane& p : planes) {
    // How far the cube's corners reach along the plane's normal from its centre.
    float corners = 0.5f * (std::fabs(Vector3::Dot(p.normal, axes[0])) +
                            std::fabs(Vector3::Dot(p.normal, axes[1])) +
                            std::fabs(Vector3::Dot(p.normal, axes[2])));
    if (p.SignedDistance(center) + corners + margin < 0) return false;
  }
  return true;
}

float PixelSize(const Instance& instance, Vector3 eye, float pixelsPerUnit) {
  float across = Column(instance, 0).Magnitude();
  // Measured to the near side: 2 across, 11 away and 500 pixels per unit give 100 pixels.
  float distance = Vector3::Distance(Column(instance, 3), eye) - across / 2;
  if (distance <= 1e-3f) return std::numeric_limits<float>::max();
  return across * pixelsPerUnit / distance;
}

}  // namespace kl::render
