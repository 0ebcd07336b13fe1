#pragma once
// A fake drop shadow under a bone: sits on the ground below it and grows as the bone rises.
#include "platform/component.h"
#include "platform/layers.h"

class SimpleBlobShadow : public kl::Component {
  KL_TYPE(SimpleBlobShadow)

  kl::Ref<kl::GameObject> FollowBone;  ///< the bone or object above which the shadow sits
  float BlobShadowSize = 1.0f;         ///< scale on the ground, units
  float DistanceScale = 2.0f;          ///< height over which the scale grows by 1, units
  float Yoffset = 0;                   ///< lift above the ground, units
  kl::LayerMask GroundLayerMask;
  bool followTerrainRotation = true;  ///< lie along the ground's surface
  float rayDist = 10.0f;              ///< how far below the bone the ground is sought, units

  void Update() override;

  static void Describe(kl::TypeBuilder<SimpleBlobShadow>& t) {
    t.Field("FollowBone", &SimpleBlobShadow::FollowBone)
        .Field("BlobShadowSize", &SimpleBlobShadow::BlobShadowSize)
        .Field("DistanceScale", &SimpleBlobShadow::DistanceScale)
        .Field("Yoffset", &SimpleBlobShadow::Yoffset)
        .Field("GroundLayerMask", &SimpleBlobShadow::GroundLayerMask)
        .Field("followTerrainRotation", &SimpleBlobShadow::followTerrainRotation)
        .Field("rayDist", &SimpleBlobShadow::rayDist);
  }
};
