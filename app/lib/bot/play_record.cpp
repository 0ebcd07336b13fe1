/*
 * Gathers a bot run's figures from two sources and writes them out as JSON. Health events, heard
 * while the component is enabled, give damage, hits and deaths by comparing each unit's health
 * with the value last heard; the per-frame Update gives the hero's name and special moves.
 * PlaySummaryJson joins these with the bot's result and the current preferences, so it must run
 * while the run's store is still in place.
 */
#include "app/lib/bot/play_record.h"

#include <nlohmann/json.hpp>

#include "app/lib/bot/Bot.h"
#include "core/HealthSystem.h"
#include "core/PrefKeys.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace kl::bot {

KL_REGISTER(PlayRecord);

namespace {

bool Special(UNITSTATE s) {
  // The range test relies on BUYANIMATION1 to BUYANIMATION6 standing together in the enum.
  return s == UNITSTATE::COMBOHIT ||
         (static_cast<int>(s) >= static_cast<int>(UNITSTATE::BUYANIMATION1) &&
          static_cast<int>(s) <= static_cast<int>(UNITSTATE::BUYANIMATION6));
}

}  // namespace

PlayRecord* StartPlayRecord() {
  GameObject* object = GameObject::Create("PlayRecord");
  DontDestroyOnLoad(object);
  PlayRecord* record = object->AddComponent<PlayRecord>();
  // The baseline for coins_earned: coins gained before this call are not counted.
  record->coinsAtStart = Prefs::GetInt(PrefKeys::coins);
  return record;
}

void PlayRecord::OnEnable() {
  HealthSystem::onHealthChange->Subscribe(this, &PlayRecord::HealthChanged);
}

void PlayRecord::OnDisable() {
  HealthSystem::onHealthChange->Unsubscribe(this, &PlayRecord::HealthChanged);
}

void PlayRecord::HealthChanged(float, GameObject* unit) {
  const HealthSystem* health = unit ? unit->GetComponent<HealthSystem>() : nullptr;
  if (!health) return;
  // A unit heard for the first time is taken to have been at full health: with MaxHp 100 and
  // CurrentHp 70, the first drop is 30.
  auto [known, fresh] = health_.try_emplace(unit, health->MaxHp);
  const int drop = known->second - health->CurrentHp;
  known->second = health->CurrentHp;
  // A unit that fell is forgotten: a later unit may be made at the same address.
  if (health->CurrentHp == 0) health_.erase(known);
  // Healing gives a negative drop; it has updated the stored health but changes no figure.
  if (drop <= 0) return;
  if (unit->CompareTag("Player")) {
    figures.damageTaken += drop;
    figures.deaths += health->CurrentHp == 0;
  } else if (unit->CompareTag("Enemy")) {
    ++figures.hitsLanded;
  }
}

void PlayRecord::Update() {
  GameObject* heroObject = heroObject_.Get();
  const UnitState* state = heroObject ? heroObject->GetComponent<UnitState>() : nullptr;
  if (!state) return;
  if (hero.empty()) hero = heroObject->Name();
  // Counts the change into a special state, so one lasting 30 frames counts once, while going
  // straight from one special to a different one counts again.
  if (Special(state->currentState) && state->currentState != heroState_) ++figures.specialsUsed;
  heroState_ = state->currentState;
}

std::string PlaySummaryJson(const PlayRecord& record, const Bot& bot, unsigned seed) {
  nlohmann::ordered_json j;
  j["mode"] = Prefs::GetInt(PrefKeys::whichmode);
  j["level"] = Prefs::GetInt(PrefKeys::selectedlevel);
  j["seed"] = seed;
  j["hero"] = record.hero;
  j["outcome"] = bot.outcome.empty() ? "unfinished" : bot.outcome;
  j["clear_seconds"] = bot.endedAt;
  j["damage_taken"] = record.figures.damageTaken;
  j["hits_landed"] = record.figures.hitsLanded;
  j["specials_used"] = record.figures.specialsUsed;
  j["deaths"] = record.figures.deaths;
  j["coins_earned"] = Prefs::GetInt(PrefKeys::coins) - record.coinsAtStart;
  return j.dump();
}

}  // namespace kl::bot
