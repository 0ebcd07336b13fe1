#pragma once
// The intro cut-scene: a van drives along its path; when it has come 47 units its rear door
// swings open, the spare tyre's animation plays and the tyre's wheels stop turning.
#include "frontend/PathCart.h"
#include "platform/component.h"

class FirstCutScene : public kl::Component {
  KL_TYPE(FirstCutScene)

  kl::Ref<PathCart> Van;         ///< the van on its path (model under its first child's child)
  kl::Ref<kl::GameObject> Tyre;  ///< the tyre rig: its first 4 children turn
  bool finish = true;            ///< the door and tyre are still due

  static constexpr float kStopAt = 47.0f;  ///< path units at which the van stops acting

  void Update() override;
  // Stops the turning about the y axis of the first 4 children of `Tyre`.
  void TyreStop();

  static void Describe(kl::TypeBuilder<FirstCutScene>& t) {
    t.Field("Van", &FirstCutScene::Van)
        .Field("Tyre", &FirstCutScene::Tyre)
        .Field("finish", &FirstCutScene::finish)
        .Op("TyreStop", &FirstCutScene::TyreStop);
  }
};
