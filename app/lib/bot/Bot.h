#pragma once
// The play-testing bot: plays the hero of a level scene through the on-screen controls, as a
// touch player would. It walks to the fighting arena, closes in on the nearest enemy and fights
// with the punch and kick chains, jump kicks and the combo special, guards when an enemy swings
// at it, picks up weapons lying near and swings them, goes for health pick-ups when hurt and
// punches through a crate in its way. It writes a progress line when a wave is cleared and one
// when the level ends (completed or failed); with `quitWhenDone` it then ends the run (a scripted
// run leaves the end to its script).
#include <string>

#include "app/lib/touch_pad.h"
#include "platform/component.h"
#include "platform/game_object.h"

class PlayerCombat;
class EnemyActions;
class EnemyWaveSystem;

namespace kl::bot {

class Bot : public Component {
  KL_TYPE(Bot)

  bool quitWhenDone = true;  ///< end the run when the level is completed or failed
  std::string outcome;       ///< "", "completed" or "failed"
  float endedAt = 0;         ///< game time the level ended (seconds)

  void Update() override;
  void OnDisable() override { pad_.Release(); }
  // Whether a level (a scene with a wave controller) has started since the bot did.
  bool LevelSeen() const { return levelSeen_; }

  static void Describe(TypeBuilder<Bot>& t) {
    t.Field("quitWhenDone", &Bot::quitWhenDone)
        .Field("outcome", &Bot::outcome)
        .Field("endedAt", &Bot::endedAt);
  }

 private:
  // The bot's fingers' pointer ids start here, clear of the window's and the scripts'.
  static constexpr int kFirstFinger = 50;
  // Writes the progress lines; returns false once the level has ended.
  bool FollowProgress();
  // Moves the hero towards a world point on the floor; returns true when within `reach`.
  bool WalkTo(GameObject& hero, Vector3 to, float reach);
  void Fight(GameObject& hero, PlayerCombat& combat, EnemyActions& target);
  bool FetchWeapon(GameObject& hero, PlayerCombat& combat);
  // Whether the hero, at `at`, has stayed put for the last half second while the joystick was
  // held.
  bool Blocked(Vector3 at);
  // When the hero at `at` is blocked, stands and punches at what is in the way (a crate, a
  // barrel) and returns true.
  bool BreakThrough(Vector3 at);
  // Walks to the nearest health pick-up while the hero is below half health.
  bool FetchHealth(GameObject& hero);

  app::TouchPad pad_{kFirstFinger};
  float nextTap_ = 0;  // game time of the next combat tap
  float guardUntil_ = 0;
  float nextGuard_ = 0;
  float kickAt_ = -1;  // game time to kick after a jump
  float nextJump_ = 0;
  int chains_ = 0;                   // chains started: every third is a kick chain
  Ref<EnemyWaveSystem> controller_;  // the level's wave controller, once seen
  KeptWithTag hero_{"Player"};
  bool levelSeen_ = false;  // whether any level was seen
  int wave_ = 0;            // waves reported cleared
  float startedAt_ = 0;     // game time the level was first seen
  int coinsAtStart_ = 0;    // coins when the level was first seen
  Vector3 blockCheckFrom_;  // where the hero was at the last check for being blocked
  float blockCheckAt_ = 0;  // game time of the next check
  bool blocked_ = false;
  std::string clearedIn_;  // the scene whose last wave was cleared
};

// Creates the bot on an object that survives scene loads. Returns it.
Bot* StartBot();

}  // namespace kl::bot
