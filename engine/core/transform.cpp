/*
 * Stores only local position, rotation and scale and works out world values on demand through the
 * chain of parents, so a change to a parent shows in its children at once. World setters convert
 * into the parent's space before storing. Reparenting and building deferred contents are handed to
 * the world, which keeps the scene's lists in step.
 */
#include "platform/transform.h"

#include "engine/core/world.h"
#include "platform/game_object.h"

namespace kl {

Vector3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
  if (!parent_) return localRotation_;
  return (parent_->Rotation() * localRotation_).Normalized();
}

void Transform::SetRotation(Quaternion world) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // keeps rounding errors from building up over repeated turns.
  localRotation_ =
      parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world.Normalized();
}

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis and ignores rotations, so it is not exact below a rotated parent with
  // uneven scale.
  for (const Transform* p = parent_; p; p = p->parent_)
    s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 dir = target - Position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::Rotate(Vector3 eulerDeg, bool worldSpace) {
  Quaternion q = Quaternion::Euler(eulerDeg);
  if (worldSpace) {
    // A turn about the world axes multiplies from the left, one about the object's own axes from
    // the right.
    SetRotation(q * Rotation());
  } else {
    localRotation_ = (localRotation_ * q).Normalized();
  }
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotate, then move: with scale 2, no rotation and position (1,0,0), the point
  // (1,0,0) becomes (3,0,0) in the parent's space.
  Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes the outermost parent first, the reverse of TransformPoint.
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 q = localRotation_.Inverse() * (p - localPosition_);
  // An axis scaled to 0 cannot be inverted; its value passes through undivided.
  return {localScale_.x != 0 ? q.x / localScale_.x : q.x,
          localScale_.y != 0 ? q.y / localScale_.y : q.y,
          localScale_.z != 0 ? q.z / localScale_.z : q.z};
}

Matrix4x4 Transform::LocalToWorld() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  World::Current().SetParent(*this, parent, worldPositionStays);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return *t;
}

void Transform::BuildNow() const {
  if (World* world = World::CurrentOrNull()) world->BuildDeferred(&owner_);
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Transform* c : Children()) {
    if (c->gameObject().Name() != first) continue;
    if (slash == std::string_view::npos) return c;
    // Siblings may share a name, so a dead end below one match moves on to the next sibling.
    if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

}  // namespace kl
