// The soak's short form: the bot plays a few levels of each mode with other seeds than the level
// tests use, and the game's invariants hold after every frame; and the checks themselves see a
// broken invariant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/bot/Soak.h"
#include "core/HealthSystem.h"
#include "core/PrefKeys.h"
#include "level/EnemyAI.h"
#include "level/EnemyWaveSystem.h"
#include "level/level_scene.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace {

using level_test::json;

struct SoakCase {
  int level;
  uint32_t seed;
};

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, EveryFrameKeepsTheInvariantsAndTheLevelEnds) {
  // Level and seed together make a case, and both are printed on failure so that the run can be
  // repeated.
  const kl::bot::SoakResult r = kl::bot::SoakLevel(GetParam().level, GetParam().seed);
  EXPECT_NE(r.outcome, "unfinished") << "level " << r.level << " seed " << r.seed;
  // Only the first broken invariant is printed, though the count covers the whole run.
  EXPECT_EQ(r.breakCount, 0) << (r.breaks.empty() ? "" : r.breaks.front());
  EXPECT_GT(r.frames, 600) << "a level lasts longer than ten seconds";
}

INSTANTIATE_TEST_SUITE_P(AFewLevels, Soak,
                         ::testing::Values(SoakCase{3, 7}, SoakCase{27, 11}, SoakCase{45, 13}));

// Each row breaks one invariant in a small fight and names what the check must report.
struct BreakCase {
  const char* name;
  void (*breakIt)();
  const char* reported;
};

// Works only once the fight with E0 to E2 is loaded, as the object found is used without a null
// check.
EnemyAI* Enemy(int i) {
  return kl::GameObject::Find("E" + std::to_string(i))->GetComponent<EnemyAI>();
}

// The lambdas capture nothing, so they convert to plain function pointers and run only when the
// test calls them, after its scene is loaded. Each value lies just outside its range, such as 31
// health with a maximum of 30.
const BreakCase kBreaks[] = {
    {"NegativeCoins", [] { kl::Prefs::SetInt(PrefKeys::coins, -1); }, "coins -1 below 0"},
    {"HealthAboveMax",
     [] { kl::GameObject::Find("Hero")->GetComponent<HealthSystem>()->CurrentHp = 31; },
     "Hero health 31 outside 0..30"},
    {"NegativeHealth", [] { Enemy(0)->GetComponent<HealthSystem>()->CurrentHp = -2; },
     "E0 health -2 outside 0..20"},
    {"TooManyEngaging",
     [] {
       // All three enemies engage while the wave system below allows 2.
       for (int i = 0; i < 3; ++i)
         Enemy(i)->enemyTactic = ENEMYTACTIC::ENGAGE;
     },
     "3 enemies engaging, at most 2 allowed"},
};

class SoakChecks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(SoakChecks, ReportTheBrokenInvariant) {
  kl::test::TestWorld world;
  std::vector<json> objects = {
      level_test::Ground(),
      level_test::Hero(
          {60, 0, 0}, json::array({{{"type", "HealthSystem"}, {"MaxHp", 30}, {"CurrentHp", 30}}}))};
  json list = json::array();
  for (int i = 0; i < 3; ++i) {
    // The numbers 200, 210 and 220 given to the enemies are repeated in the wave's EnemyList, so
    // the two must change together.
    objects.push_back(level_test::Enemy("E" + std::to_string(i), 200 + 10 * i, {2.0f * i, 0, 0}));
    list.push_back(200 + 10 * i);
  }
  objects.push_back(
      level_test::Object("Waves", 900, {0, 0, 0},
                         json::array({{{"type", "EnemyWaveSystem"},
                                       {"MaxAttackers", 2},
                                       {"EnemyWaves", json::array({{{"EnemyList", list}}})}}})));
  level_test::Load(world, objects);
  world.Seconds(0.2);
  // The fight must be sound first, or a report below could come from the setup instead of the
  // break.
  ASSERT_EQ(kl::bot::BrokenInvariants(), std::vector<std::string>{}) << "a sound fight";
  GetParam().breakIt();
  // No frame runs after the break, so the game cannot correct the value first. The lists must be
  // equal, so an extra report fails too.
  EXPECT_EQ(kl::bot::BrokenInvariants(), std::vector<std::string>{GetParam().reported});
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(EachInvariant, SoakChecks, ::testing::ValuesIn(kBreaks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
