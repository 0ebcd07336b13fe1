#pragma once
// Cameras and their view volumes. A camera looks along its transform's +Z with +Y up; its
// projection is a perspective one sized to the screen (Application::ScreenWidth / ScreenHeight).
// The renderer draws with the same matrices that the view tests use. Main thread only.
#include <array>

#include "platform/component.h"
#include "platform/math.h"

namespace kl {

class Camera final : public Component {
  KL_TYPE(Camera)
 public:
  float fieldOfView = 60.0f;     ///< vertical field of view, degrees (0..180 exclusive)
  float nearClipPlane = 0.3f;    ///< distance of the near plane in front of the camera, units
  float farClipPlane = 1000.0f;  ///< distance of the far plane, units; beyond the near plane

  // The camera on the active object tagged "MainCamera" (the first one enabled), or nullptr.
  static Camera* Main();

  // Screen width over height; 1 when the screen has no height.
  float Aspect() const;
  // World space to the camera's view space (+Z ahead, +Y up, unit scale).
  Matrix4x4 WorldToCameraMatrix() const;
  // View space to clip space (depth -1 at the near plane, +1 at the far plane).
  Matrix4x4 ProjectionMatrix() const;

  // Joining and leaving the cameras Main() chooses from (component hooks).
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
  }
};

namespace GeometryUtility {
// The six planes of a view volume, normals pointing inwards, in the order left, right, bottom,
// top, near, far: from a camera, or from a world-to-clip matrix (projection x view).
std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToClip);
// True when the box is inside the planes or crosses them; false only when it lies wholly on
// the outer side of one plane.
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
}  // namespace GeometryUtility

}  // namespace kl
