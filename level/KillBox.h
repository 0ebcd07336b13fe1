#pragma once
// A trigger volume (under a pit, say) that destroys whatever enters it and may restart the
// level when the hero or an enemy falls in.
#include "platform/component.h"

class KillBox : public kl::Component {
  KL_TYPE(KillBox)

  bool RestartOnPlayerKill = false;  ///< reload the scene when the hero enters
  bool RestartOnEnemyKill = false;   ///< reload the scene when an enemy enters

  void OnTriggerEnter(kl::Collider& other) override;
  // Starts the restart routine.
  void RestartLevel();

  static void Describe(kl::TypeBuilder<KillBox>& t) {
    t.Field("RestartOnPlayerKill", &KillBox::RestartOnPlayerKill)
        .Field("RestartOnEnemyKill", &KillBox::RestartOnEnemyKill)
        .Op("RestartLevel", &KillBox::RestartLevel);
  }

 private:
  kl::Routine Restart();
};
