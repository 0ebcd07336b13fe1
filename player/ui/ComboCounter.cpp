/*
 * Turns health reports into a hit chain: a report below the unit's last known health is a hit,
 * which extends the chain for an enemy and ends it for the player. The chain is static and so
 * shared, while the remembered health values belong to each counter. Update ends a chain that
 * times out between reports, and Refresh brings the label in line.
 */
#include "player/ui/ComboCounter.h"

#include "core/HealthSystem.h"
#include "core/TextSlots.h"
#include "platform/game_object.h"
#include "platform/time.h"

KL_REGISTER(ComboCounter);

void ComboCounter::Describe(kl::TypeBuilder<ComboCounter>& t) {
  t.Field("label", &ComboCounter::label)
      .Field("format", &ComboCounter::format)
      .Field("chainTimeout", &ComboCounter::chainTimeout)
      .Field("showFrom", &ComboCounter::showFrom);
}

void ComboCounter::StartLevel() {
  *chain = Chain{};
}

std::string ComboCounter::Fill(const std::string& format, int count) {
  return FillSlot(format, "n", std::to_string(count));
}

void ComboCounter::OnEnable() {
  HealthSystem::onHealthChange->Subscribe(this, &ComboCounter::HealthChanged);
  Refresh();
}

void ComboCounter::OnDisable() {
  HealthSystem::onHealthChange->Unsubscribe(this, &ComboCounter::HealthChanged);
}

float& ComboCounter::Heard(kl::GameObject& unit) {
  for (auto& [id, health] : heard_)
    if (id == unit.Id()) return health;
  // An unknown unit is assumed to be at full health, so a first report of 0.8 is a hit and one of
  // 1.0 is not.
  return heard_.emplace_back(unit.Id(), 1.0f).second;
}

void ComboCounter::HealthChanged(float percentage, kl::GameObject* unit) {
  if (!unit) return;
  float& before = Heard(*unit);
  bool fell = percentage < before;
  before = percentage;
  if (!fell) return;
  Chain& c = *chain;
  if (unit->CompareTag("Player")) {
    c.hits = 0;
  } else if (unit->CompareTag("Enemy")) {
    float now = kl::Time::GameTime();
    // Update may not have run since the timeout passed, so the gap is checked here too before the
    // hit is counted.
    if (c.hits > 0 && now - c.lastHit > chainTimeout) c.hits = 0;
    ++c.hits;
    c.lastHit = now;
    if (c.hits > c.best) c.best = c.hits;
  }
  Refresh();
}

void ComboCounter::Update() {
  Chain& c = *chain;
  if (c.hits > 0 && kl::Time::GameTime() - c.lastHit > chainTimeout) {
    c.hits = 0;
    Refresh();
  }
}

void ComboCounter::Refresh() {
  kl::Text* text = label.Get();
  if (!text) return;
  int hits = chain->hits;
  bool show = hits >= showFrom;
  if (show) text->text = Fill(format, hits);
  if (text->gameObject().ActiveSelf() != show) text->gameObject().SetActive(show);
}
