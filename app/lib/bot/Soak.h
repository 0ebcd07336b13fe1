#pragma once
// Soak play: the bot plays a level headless in a run of its own while the game's invariants are
// checked after every frame. The long soak (tools/soak) and its short form in the tests share it.
#include <cstdint>
#include <string>
#include <vector>

namespace kl::bot {

// What one level's soak saw.
struct SoakResult {
  int level = 0;
  uint32_t seed = 0;
  std::string outcome;              ///< "completed", "failed" or "unfinished" (time limit reached)
  double gameSeconds = 0;           ///< game time played (seconds)
  long frames = 0;                  ///< frames run, each one checked
  std::vector<std::string> breaks;  ///< the first invariant breaks, each with its game time
  long breakCount = 0;              ///< every break: one per broken invariant per frame
};

// What is broken in the running game now; empty when every invariant holds: coins are never
// negative, every unit's health lies within 0..MaxHp, no more enemies engage the hero than the
// wave controller's MaxAttackers, and every object in the scene tree still resolves by its id
// (none is used after its destruction).
std::vector<std::string> BrokenInvariants();

// Plays `level` (0-59) with the random seed `seed` from the start of its mode's level scene,
// checking the invariants after every frame, until the level ends or `limitSeconds` of game time
// have passed. Once the run is torn down none of its objects may be left (a break otherwise).
SoakResult SoakLevel(int level, uint32_t seed, double limitSeconds = 400);

}  // namespace kl::bot
