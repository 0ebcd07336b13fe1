#include "player/camera/CameraFollow.h"

#include "platform/time.h"

KL_REGISTER(CameraFollow);

void CameraFollow::SetPlayerAsTarget() {
  target = kl::GameObject::FindWithTag("Player");
}

void CameraFollow::PlaceAtTarget() {
  if (kl::GameObject* t = target.Get()) {
    kl::Vector3 p = t->transform().Position();
    transform().SetPosition({p.x, p.y - heightOffset, p.z + distanceToTarget});
  }
}

void CameraFollow::Start() {
  if (!target) SetPlayerAsTarget();
  PlaceAtTarget();
}

void CameraFollow::Update() {
  // A hero spawned after the rig started (the level layout is switched on in the same start-up
  // pass) or respawned is picked up when it appears, and framed at once as on the first run.
  if (!target) {
    SetPlayerAsTarget();
    PlaceAtTarget();
  }
  kl::GameObject* t = target.Get();
  if (!t) return;
  kl::Vector3 c = transform().Position();
  kl::Vector3 p = t->transform().Position();
  float dt = kl::Time::DeltaTime();
  auto k = [dt](float damp) { return kl::Clamp01(damp * dt); };
  float x = c.x + (p.x - c.x) * k(DampX);
  float y = c.y + ((p.y - heightOffset) - c.y) * k(DampY);
  float z = FollowZAxis ? c.z + ((p.z + distanceToTarget) - c.z) * k(DampZ) : distanceToTarget;
  float right = MaxRight;
  if (!CurrentAreaCollider) {
    UseWaveAreaCollider = false;
  } else if (UseWaveAreaCollider) {
    right = CurrentAreaCollider->transform().Position().x + AreaColliderViewOffset;
  }
  if (x < right) x = right;
  if (x > MinLeft) x = MinLeft;
  transform().SetPosition(kl::Vector3(x, y, z) + AdditionalOffset);
  transform().SetRotation(kl::Quaternion(0, 180, viewAngle, 0).Normalized());
}
