#pragma once
// Conversions between the engine's math types and Bullet's. Both rotate vectors the same way
// (v' = q v q*), so quaternions convert component by component.
#include <LinearMath/btTransform.h>

#include "platform/math.h"

namespace kl::engine {

inline btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vector3 position, Quaternion rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline Vector3 ToKl(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quaternion ToKl(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

inline bool IsFinite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace kl::engine
