/*
 * Mirrors health events on a slider while the component is enabled. The same handler serves both
 * kinds of bar: the hero's takes only units tagged "Player", the other only those tagged "Enemy".
 */
#include "level/HealthBar.h"

#include "core/HealthSystem.h"
#include "level/EnemyActions.h"
#include "platform/ui.h"

KL_REGISTER(HealthBar);

void HealthBar::Describe(kl::TypeBuilder<HealthBar>& t) {
  t.Field("nameField", &HealthBar::nameField)
      .Field("HpSlider", &HealthBar::HpSlider)
      .Field("isPlayer", &HealthBar::isPlayer)
      .Op("HideOnDestroy", &HealthBar::HideOnDestroy);
}

void HealthBar::OnEnable() {
  HealthSystem::onHealthChange->Subscribe(this, &HealthBar::UpdateHealth);
}

void HealthBar::OnDisable() {
  HealthSystem::onHealthChange->Unsubscribe(this, &HealthBar::UpdateHealth);
}

void HealthBar::Start() {
  // An enemy bar stays hidden until UpdateHealth receives its first enemy event.
  if (HpSlider) HpSlider->gameObject().SetActive(isPlayer);
}

void HealthBar::UpdateHealth(float percentage, kl::GameObject* unit) {
  if (!unit) return;
  if (isPlayer) {
    if (unit->CompareTag("Player") && HpSlider) HpSlider->SetValue(percentage);
    return;
  }
  if (!unit->CompareTag("Enemy")) return;
  if (HpSlider) {
    HpSlider->gameObject().SetActive(true);
    HpSlider->SetValue(percentage);
  }
  if (nameField) {
    auto* enemy = unit->GetComponent<EnemyActions>();
    // A unit without EnemyActions clears the label, so the previous enemy's name does not linger.
    nameField->text = enemy ? enemy->enemyName : "";
  }
  // Only exactly 0 schedules the hide, which leaves the empty bar visible for two seconds.
  if (percentage == 0) Invoke("HideOnDestroy", 2.0f);
}

void HealthBar::HideOnDestroy() {
  if (HpSlider) HpSlider->gameObject().SetActive(false);
  if (nameField) nameField->text.clear();
}
