#pragma once
// A collider's geometry: what its shape is built from, the Bullet shape made of it at a given
// world scale, and the box around it in the world.
#include <memory>

#include "platform/math.h"
#include "platform/physics.h"

class btCollisionShape;

namespace kl::engine {

// The fields a collider's shape is built from, as its component holds them now.
struct ShapeParams {
  ColliderKind kind = ColliderKind::Box;
  Vector3 center;
  Vector3 dims;  // box: size; sphere: (radius, 0, 0); capsule: (radius, height, direction)
  bool operator==(const ShapeParams&) const = default;
};
ShapeParams ReadShape(const Collider& collider);

// The shape in world units for an object of the given world scale.
struct ScaledShape {
  ColliderKind kind = ColliderKind::Box;
  Vector3 center;      // local centre times the scale
  Vector3 halfSize;    // box
  float radius = 0;    // sphere, capsule
  float halfLine = 0;  // capsule: half the distance between the centres of its end spheres
  int axis = 1;        // capsule: 0 X, 1 Y, 2 Z
};
ScaledShape ScaleShape(const ShapeParams& params, Vector3 worldScale);

std::unique_ptr<btCollisionShape> MakeShape(const ScaledShape& shape);

// The world box around the shape of an object at `position` turned by `rotation`.
Bounds ShapeBounds(const ScaledShape& shape, Vector3 position, Quaternion rotation);

}  // namespace kl::engine
