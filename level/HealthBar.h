#pragma once
// A health bar: the hero's (isPlayer) or the one that follows whichever enemy last changed
// health, showing its name. Listens to the process-wide health event.
#include "platform/component.h"

namespace kl {
class Slider;
class Text;
}  // namespace kl

class HealthBar : public kl::Component {
  KL_TYPE(HealthBar)

  kl::Ref<kl::Text> nameField;   ///< the enemy's name
  kl::Ref<kl::Slider> HpSlider;  ///< health as 0..1
  bool isPlayer = false;         ///< shows the hero; otherwise the enemy last hit

  // (percentage 0..1, unit) from the health event.
  void UpdateHealth(float percentage, kl::GameObject* unit);
  // Hides the slider and empties the label.
  void HideOnDestroy();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  static void Describe(kl::TypeBuilder<HealthBar>& t);
};
