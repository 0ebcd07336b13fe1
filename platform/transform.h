#pragma once
// A scene object's place in the world: local position, rotation and scale relative to its
// parent, and its children. World values are derived through the parent chain.
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace kl {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 local) { localPosition_ = local; }

  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion local) { localRotation_ = local.Normalized(); }
  // Euler angles in degrees (0..360 each), world and local.
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { localRotation_ = Quaternion::Euler(deg); }

  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  // World scale, ignoring rotation between levels.
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  // Turns the object so its forward axis points at `target` (world point).
  void LookAt(Vector3 target, Vector3 up = Vector3::Up());
  // Rotates by Euler angles (degrees), about the local axes or the world axes.
  void Rotate(Vector3 eulerDeg, bool worldSpace = false);

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Matrix4x4 LocalToWorld() const;

  Transform* Parent() const { return parent_; }
  // Re-parents; with `worldPositionStays` the world position and rotation are kept.
  // nullptr makes the object a root of its scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  // The children of an object whose contents are built on first use are built when asked for.
  size_t ChildCount() const {
    Built();
    return children_.size();
  }
  Transform* Child(size_t i) const {
    Built();
    return children_[i];
  }
  const std::vector<Transform*>& Children() const {
    Built();
    return children_;
  }
  // A child by name, or a path of names separated by '/'; nullptr when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

 private:
  friend class World;
  friend class GameObject;
  friend class SceneIndex;
  // Builds the contents of an object that still waits for them (World::DeferBuild).
  void Built() const {
    if (unbuilt_) BuildNow();
  }
  void BuildNow() const;

  GameObject& owner_;
  bool unbuilt_ = false;  // its components and children wait to be built
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
};

}  // namespace kl
