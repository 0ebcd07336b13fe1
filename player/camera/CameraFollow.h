#pragma once
// The camera rig's follower: tracks the hero with per-axis damping and keeps the view inside
// the current fighting arena.
#include "platform/component.h"
#include "platform/physics.h"

class CameraFollow : public kl::Component {
  KL_TYPE(CameraFollow)

  kl::Ref<kl::GameObject> target;  ///< what is followed; the object tagged "Player" if unset
  float distanceToTarget = 5.0f;   ///< Z offset at start; the fixed Z without FollowZAxis
  float heightOffset = 5.0f;       ///< subtracted from the target's height
  float viewAngle = 10.0f;         ///< tilt term of the orientation
  kl::Vector3 AdditionalOffset;    ///< added to the final position
  bool FollowZAxis = false;        ///< track the target's depth
  float DampX = 3.0f;              ///< follow rate along X, per second
  float DampY = 3.0f;
  float DampZ = 3.0f;
  float MinLeft = 0;                 ///< largest X the camera may take
  float MaxRight = 0;                ///< smallest X the camera may take without an arena limit
  bool UseWaveAreaCollider = false;  ///< take the right limit from the current arena box
  kl::Ref<kl::BoxCollider> CurrentAreaCollider;  ///< set by the wave controller
  float AreaColliderViewOffset = 0;              ///< added to the arena box's X for the right limit

  void SetPlayerAsTarget();

  // Puts the rig at the target's position with the start offsets; nothing without a target.
  void PlaceAtTarget();

  void Start() override;
  void Update() override;

  static void Describe(kl::TypeBuilder<CameraFollow>& t) {
    t.Field("target", &CameraFollow::target)
        .Field("distanceToTarget", &CameraFollow::distanceToTarget)
        .Field("heightOffset", &CameraFollow::heightOffset)
        .Field("viewAngle", &CameraFollow::viewAngle)
        .Field("AdditionalOffset", &CameraFollow::AdditionalOffset)
        .Field("FollowZAxis", &CameraFollow::FollowZAxis)
        .Field("DampX", &CameraFollow::DampX)
        .Field("DampY", &CameraFollow::DampY)
        .Field("DampZ", &CameraFollow::DampZ)
        .Field("MinLeft", &CameraFollow::MinLeft)
        .Field("MaxRight", &CameraFollow::MaxRight)
        .Field("UseWaveAreaCollider", &CameraFollow::UseWaveAreaCollider)
        .Field("CurrentAreaCollider", &CameraFollow::CurrentAreaCollider)
        .Field("AreaColliderViewOffset", &CameraFollow::AreaColliderViewOffset)
        .Op("SetPlayerAsTarget", &CameraFollow::SetPlayerAsTarget);
  }
};
