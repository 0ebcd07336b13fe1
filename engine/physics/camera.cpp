// Cameras, the main camera, and view-volume tests.
#include "platform/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/statics.h"

namespace kl {

namespace {
// Enabled cameras, in the order they were enabled.
Static<std::vector<Camera*>> g_cameras;
}  // namespace

void Camera::OnEnable() {
  g_cameras->push_back(this);
}

void Camera::OnDisable() {
  std::erase(*g_cameras, this);
}

Camera* Camera::Main() {
  for (Camera* c : *g_cameras) {
    if (c->gameObject().CompareTag("MainCamera") && c->IsActiveAndEnabled()) return c;
  }
  return nullptr;
}

float Camera::Aspect() const {
  int h = Application::ScreenHeight();
  return h > 0 ? static_cast<float>(Application::ScreenWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
  return CalculateFrustumPlanes(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
  // A point p is inside when -w <= x, y, z <= w for (x, y, z, w) = m p: each bound is a plane
  // made of the row of w plus or minus the row of x, y or z.
  auto plane = [&](int row, float sign) {
    Plane p;
    p.normal = {m(3, 0) + sign * m(row, 0), m(3, 1) + sign * m(row, 1), m(3, 2) + sign * m(row, 2)};
    p.distance = m(3, 3) + sign * m(row, 3);
    float length = p.normal.Magnitude();
    if (length > 0) {
      p.normal = p.normal / length;
      p.distance /= length;
    }
    return p;
  };
  return {plane(0, 1), plane(0, -1), plane(1, 1), plane(1, -1), plane(2, 1), plane(2, -1)};
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
  for (const Plane& p : planes) {
    // The box's corner furthest along the plane's normal.
    float reach = std::fabs(p.normal.x) * bounds.extents.x +
                  std::fabs(p.normal.y) * bounds.extents.y +
                  std::fabs(p.normal.z) * bounds.extents.z;
    if (p.SignedDistance(bounds.center) + reach < 0) return false;
  }
  return true;
}

KL_REGISTER(Camera);

}  // namespace kl
