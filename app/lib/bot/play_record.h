#pragma once
// What one play-test run did, for the play-test report: the hero's damage taken and deaths, the
// hits the hero's side landed on enemies, the special moves the hero started and the coins the
// run earned. It hears every health change and watches the hero's state; it survives scene loads.
#include <map>
#include <string>

#include "core/UnitState.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace kl::bot {

class Bot;

struct PlayFigures {
  int damageTaken = 0;   // health points the hero lost
  int hitsLanded = 0;    // blows that took health from an enemy
  int specialsUsed = 0;  // combo specials and special moves started
  int deaths = 0;        // times the hero's health reached 0
};

class PlayRecord : public Component {
  KL_TYPE(PlayRecord)

  PlayFigures figures;
  int coinsAtStart = 0;
  std::string hero;  // the name of the hero object played, once seen

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void HealthChanged(float fraction, GameObject* unit);

  std::map<const GameObject*, int> health_;  // each unit's health when last heard
  UNITSTATE heroState_ = UNITSTATE::IDLE;
  KeptWithTag heroObject_{"Player"};
};

// Creates the record on an object that survives scene loads. Returns it.
PlayRecord* StartPlayRecord();

// The run's summary as a JSON object: the level, the seed, the hero played, the bot's outcome
// and clear time, the record's figures and the coins earned.
std::string PlaySummaryJson(const PlayRecord& record, const Bot& bot, unsigned seed);

}  // namespace kl::bot
