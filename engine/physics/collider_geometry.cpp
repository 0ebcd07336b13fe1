/*
 * Turns collider settings into Bullet shapes and bounding boxes. ReadShape copies the fields into
 * a common form, ScaleShape applies the world scale, and MakeShape and ShapeBounds both work from
 * that result. The meaning of dims depends on the kind, so the first two must agree on it.
 * MakeShape does not apply the center, which its caller has to account for.
 */
#include "engine/physics/collider_geometry.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/physics/bullet_math.h"

namespace kl::engine {

namespace {
// Mirrored scales and negative sizes count by magnitude, and NaN or infinity becomes 0, so neither
// reaches Bullet as a size.
float Size(float v) {
  return std::isfinite(v) ? std::fabs(v) : 0.0f;
}
Vector3 Size(Vector3 v) {
  return {Size(v.x), Size(v.y), Size(v.z)};
}
Vector3 Axis(int axis) {
  return axis == 0 ? Vector3::Right() : axis == 2 ? Vector3::Forward() : Vector3::Up();
}
float AxisPart(Vector3 v, int axis) {
  return axis == 0 ? v.x : axis == 2 ? v.z : v.y;
}
}  // namespace

ShapeParams ReadShape(const Collider& collider) {
  ShapeParams p;
  p.kind = collider.Kind();
  switch (p.kind) {
    case ColliderKind::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      p.center = box.center;
      p.dims = box.size;
      break;
    }
    case ColliderKind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      p.center = sphere.center;
      p.dims = {sphere.radius, 0, 0};
      break;
    }
    case ColliderKind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      p.center = capsule.center;
      // The direction travels as a float and is cast back to an axis number in ScaleShape.
      p.dims = {capsule.radius, capsule.height, static_cast<float>(capsule.direction)};
      break;
    }
  }
  return p;
}

ScaledShape ScaleShape(const ShapeParams& params, Vector3 worldScale) {
  ScaledShape s;
  s.kind = params.kind;
  Vector3 scale = Size(worldScale);
  // Uses the signed scale, unlike the sizes: a center at x = 1 under scale -2 moves to -2, while a
  // width of 1 becomes 2.
  s.center = Vector3::Scale(params.center, worldScale);
  if (!IsFinite(s.center)) s.center = Vector3::Zero();
  switch (params.kind) {
    case ColliderKind::Box:
      s.halfSize = Vector3::Scale(Size(params.dims), scale) * 0.5f;
      break;
    case ColliderKind::Sphere:
      s.radius = Size(params.dims.x) * std::max({scale.x, scale.y, scale.z});
      // A sphere cannot stretch, so the largest scale applies: radius 0.5 under (1, 3, 2) gives
      // 1.5.
      break;
    case ColliderKind::Capsule: {
      int axis = static_cast<int>(params.dims.z);
      s.axis = axis >= 0 && axis <= 2 ? axis : 1;
      float across = 0;
      for (int i = 0; i < 3; ++i) {
        if (i != s.axis) across = std::max(across, AxisPart(scale, i));
      }
      s.radius = Size(params.dims.x) * across;
      float half = Size(params.dims.y) * AxisPart(scale, s.axis) * 0.5f;
      // The height includes both caps. Radius 0.5 and height 2 leave a half line of 0.5; a height
      // below the diameter leaves 0, a sphere.
      s.halfLine = std::max(0.0f, half - s.radius);
      break;
    }
  }
  return s;
}

std::unique_ptr<btCollisionShape> MakeShape(const ScaledShape& shape) {
  switch (shape.kind) {
    case ColliderKind::Box:
      return std::make_unique<btBoxShape>(
          btVector3(shape.halfSize.x, shape.halfSize.y, shape.halfSize.z));
    case ColliderKind::Sphere:
      return std::make_unique<btSphereShape>(shape.radius);
    case ColliderKind::Capsule:
      // Bullet's capsule height excludes the caps, hence twice the half line; its plain capsule
      // lies along y.
      if (shape.axis == 0)
        return std::make_unique<btCapsuleShapeX>(shape.radius, 2 * shape.halfLine);
      if (shape.axis == 2)
        return std::make_unique<btCapsuleShapeZ>(shape.radius, 2 * shape.halfLine);
      return std::make_unique<btCapsuleShape>(shape.radius, 2 * shape.halfLine);
  }
  return nullptr;
}

Bounds ShapeBounds(const ScaledShape& shape, Vector3 position, Quaternion rotation) {
  Bounds b;
  b.center = position + rotation * shape.center;
  Vector3 ax = rotation * Vector3::Right(), ay = rotation * Vector3::Up(),
          az = rotation * Vector3::Forward();
  auto abs = [](Vector3 v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); };
  switch (shape.kind) {
    case ColliderKind::Box:
      // Sums each rotated axis's reach. Half sizes of 1 turned 45 degrees about z give about
      // (1.41, 1.41, 1).
      b.extents =
          abs(ax) * shape.halfSize.x + abs(ay) * shape.halfSize.y + abs(az) * shape.halfSize.z;
      break;
    case ColliderKind::Sphere:
      b.extents = Vector3::One() * shape.radius;
      break;
    case ColliderKind::Capsule:
      b.extents = abs(rotation * Axis(shape.axis)) * shape.halfLine + Vector3::One() * shape.radius;
      break;
  }
  return b;
}

}  // namespace kl::engine
