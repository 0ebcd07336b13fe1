/*
 * Plays one level with the bot in a runtime of its own and tests the game's rules after each
 * counted frame. SoakLevel stores the level choice in the preferences, loads the scene, starts the
 * bot and steps frames until there is an outcome or time runs out. Record takes in each text that
 * BrokenInvariants returns. The runtime lives in an inner block, so the objects left after its
 * teardown can be compared with the count taken before it.
 */
#include "app/lib/bot/Soak.h"

#include <cstdio>

#include "app/lib/bot/Bot.h"
#include "app/lib/bot/campaign.h"
#include "core/HealthSystem.h"
#include "core/PrefKeys.h"
#include "engine/core/runtime.h"
#include "level/EnemyActions.h"
#include "level/EnemyManager.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace kl::bot {
namespace {

constexpr double kFrameLength = 1.0 / 60.0;
constexpr size_t kListedBreaks = 20;

int EngagingEnemies() {
  int engaging = 0;
  for (const Ref<GameObject>& enemy : *EnemyManager::enemyList) {
    GameObject* g = enemy.Get();
    if (!g || !g->ActiveInHierarchy()) continue;
    const EnemyActions* actions = g->GetComponent<EnemyActions>();
    engaging += actions && !actions->isDead && actions->enemyTactic == ENEMYTACTIC::ENGAGE;
  }
  return engaging;
}

// Counts a break seen at game time `time`, and lists the first ones.
void Record(SoakResult& result, double time, const std::string& what) {
  ++result.breakCount;
  // Breaks past the cap are still counted: one that lasts 300 frames gives breakCount 300 but only
  // 20 texts.
  if (result.breaks.size() >= kListedBreaks) return;
  char at[32];
  std::snprintf(at, sizeof at, "at %.2f s: ", time);
  result.breaks.push_back(at + what);
}

}  // namespace

std::vector<std::string> BrokenInvariants() {
  std::vector<std::string> broken;
  if (int coins = Prefs::GetInt(PrefKeys::coins); coins < 0) {
    broken.push_back("coins " + std::to_string(coins) + " below 0");
  }
  for (const HealthSystem* h : FindObjectsOfType<HealthSystem>()) {
    if (h->CurrentHp < 0 || h->CurrentHp > h->MaxHp) {
      broken.push_back(h->gameObject().Name() + " health " + std::to_string(h->CurrentHp) +
                       " outside 0.." + std::to_string(h->MaxHp));
    }
  }
  const int engaging = EngagingEnemies();
  const int allowed = EnemyManager::MaxEnemyAttacking();
  if (engaging > allowed) {
    broken.push_back(std::to_string(engaging) + " enemies engaging, at most " +
                     std::to_string(allowed) + " allowed");
  }
  World::Current().ForEachObject([&](GameObject* g) {
    // Comparing pointers also catches an id that now resolves to another object.
    if (Object::Find(g->Id()) != g) broken.push_back(g->Name() + " is in the scene but destroyed");
    return true;
  });
  return broken;
}

SoakResult SoakLevel(int level, uint32_t seed, double limitSeconds) {
  SoakResult result;
  result.level = level;
  result.seed = seed;
  const size_t liveBefore = Object::LiveCount();
  {
    engine::RunOptions options;
    options.seed = seed;
    options.echoLog = false;
    engine::Runtime run(options);
    // Level 45 gives 45 / 20 = 2: the third mode's scene, with whichmode stored as 3. The index is
    // not checked here, so `level` must lie within 0..59.
    const Mode& mode = kModes[level / kLevelsPerMode];
    Prefs::SetInt(PrefKeys::whichmode, level / 20 + 1);
    Prefs::SetInt(PrefKeys::selectedlevel, level);
    Prefs::SetInt(mode.frontier, level);
    SceneManager::LoadScene(mode.scene);
    // This frame runs before the bot exists; it is neither counted nor checked.
    run.Frame(kFrameLength);
    Bot* bot = StartBot();
    bot->quitWhenDone = false;
    while (bot->outcome.empty() && Time::GameTime() < limitSeconds) {
      run.Frame(kFrameLength);
      ++result.frames;
      for (const std::string& broken : BrokenInvariants())
        Record(result, Time::GameTime(), broken);
    }
    // Read before the block ends, since the bot goes with the run.
    result.outcome = bot->outcome.empty() ? "unfinished" : bot->outcome;
    result.gameSeconds = Time::GameTime();
  }
  if (size_t left = Object::LiveCount(); left != liveBefore) {
    // Made signed before the subtraction, so 10 objects before and 7 after read as -3.
    Record(result, result.gameSeconds,
           std::to_string(static_cast<long>(left) - static_cast<long>(liveBefore)) +
               " objects outlived the run");
  }
  return result;
}

}  // namespace kl::bot
