/*
 * Each frame casts a ray down from the bone and moves, scales and tilts the shadow to fit the hit,
 * hiding it when no ground is in reach.
 */
#include "player/SimpleBlobShadow.h"

#include "platform/physics.h"
#include "platform/renderer.h"

KL_REGISTER(SimpleBlobShadow);

void SimpleBlobShadow::Update() {
  kl::GameObject* bone = FollowBone.Get();
  if (!bone) return;
  auto* renderer = GetComponent<kl::Renderer>();
  kl::Vector3 from = bone->transform().Position();
  kl::RaycastHit hit;
  if (!kl::Physics::Raycast(from, kl::Vector3::Down(), rayDist, GroundLayerMask, &hit)) {
    if (renderer) renderer->SetEnabled(false);
    return;
  }
  if (renderer) renderer->SetEnabled(true);
  transform().SetPosition(hit.point + kl::Vector3(0, Yoffset, 0));
  // With the defaults, a bone 1 unit above the ground gives 1 + 1 / 2 = 1.5.
  float s = BlobShadowSize + (from.y - hit.point.y) / DistanceScale;
  transform().SetLocalScale({s, s, s});
  if (followTerrainRotation) {
    transform().SetRotation(kl::Quaternion::FromToRotation(kl::Vector3::Up(), hit.normal));
  }
}
