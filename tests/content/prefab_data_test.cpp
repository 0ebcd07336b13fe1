// The fighters' templates against the animation data: every attack plays a trigger of its
// controller, lasts as long as the clip that trigger starts, and has a hit volume; every hero
// and enemy has a build of its own.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/json_reader.h"

namespace {

using nlohmann::json;

// A file that cannot be parsed is recorded as a failure and the test carries on, because gtest's
// ASSERT macros cannot be used in a function that returns a value.
json Load(const std::string& relative) {
  std::string error;
  json j = kl::engine::ParseJsonFile(std::string(KL_ASSETS_DIR) + "/" + relative, error);
  EXPECT_EQ(error, "") << relative;
  return j;
}

// Trigger name -> length of the clip of the state that trigger leads to.
std::map<std::string, double> TriggerLengths(const std::string& controller) {
  // The controller's states name their clips and its transitions name the triggers, while the
  // lengths come from Fighter.json for either controller. Joining the three gives the result: a
  // transition on Punch1 into a state whose clip lasts 0.5 s would yield Punch1 -> 0.5.
  json c = Load("animators/" + controller + ".json");
  json clips = Load("animators/clips/Fighter.json")["clips"];
  std::map<std::string, std::string> clipOfState;
  for (const json& s : c["states"])
    clipOfState[s["name"]] = s.value("clip", "");
  std::map<std::string, double> out;
  for (const json& t : c["transitions"]) {
    for (const json& cond : t.value("conditions", json::array())) {
      const std::string param = cond["param"];
      // A condition with "equals" compares a parameter with a value instead of waiting for a
      // trigger, so it gets no length.
      if (cond.contains("equals")) continue;
      const std::string clip = clipOfState[t["to"].get<std::string>()];
      // A state whose clip is not in the clip file adds nothing for its trigger. If several
      // transitions share a trigger, the last one listed sets the length.
      if (clips.contains(clip)) out[param] = clips[clip]["length"].get<double>();
    }
  }
  return out;
}

void CheckAttack(const json& attack, const std::map<std::string, double>& lengths,
                 const std::string& where) {
  const std::string trigger = attack.value("animTrigger", "");
  auto it = lengths.find(trigger);
  // This returns from the helper only, so the caller goes on to its next attack. Without it the
  // lines below would dereference the end iterator.
  ASSERT_NE(it, lengths.end()) << where << ": no state plays trigger \"" << trigger << "\"";
  // A missing duration counts as 1 s, while missing damage or a missing CollSize counts as 0 and
  // fails.
  EXPECT_NEAR(attack.value("duration", 1.0), it->second, 1e-6) << where << " " << trigger;
  EXPECT_GT(attack.value("damage", 0), 0) << where << " " << trigger;
  EXPECT_GT(attack.value("CollSize", 0.0), 0.0) << where << " " << trigger;
}

// Looks at the root's own components first, then at those of its direct children and no deeper;
// the first match wins. The result refers into `prefab`, which the caller must keep alive, and is
// a JSON null when nothing matches.
const json& ComponentOf(const json& prefab, const std::string& type) {
  static const json none;
  for (const json& c : prefab["components"])
    if (c["type"] == type) return c;
  if (!prefab.contains("children")) return none;
  for (const json& child : prefab["children"])
    for (const json& c : child["components"])
      if (c["type"] == type) return c;
  return none;
}

using Build = std::tuple<double, double, std::vector<double>>;

Build BuildOf(const json& prefab) {
  const json& f = ComponentOf(prefab, "FigureRenderer");
  EXPECT_FALSE(f.is_null()) << prefab["name"];
  // The empty build lets the test go on after the failure above; reading the colour from a null
  // would throw instead.
  if (f.is_null()) return {};
  return {f.value("height", 1.0), f.value("bulk", 1.0), f["color"].get<std::vector<double>>()};
}

TEST(FighterData, HeroAttacksMatchTheHeroClips) {
  const auto lengths = TriggerLengths("Hero");
  std::set<Build> builds;
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "Hero" + std::to_string(i);
    json hero = Load("prefabs/" + name + ".json");
    const json& combat = ComponentOf(hero, "PlayerCombat");
    ASSERT_FALSE(combat.is_null()) << name;
    ASSERT_EQ(combat["PunchCombo"].size(), 3u) << name;
    ASSERT_EQ(combat["KickCombo"].size(), 2u) << name;
    std::vector<std::string> triggers;
    for (const json& a : combat["PunchCombo"])
      triggers.push_back(a["animTrigger"]);
    for (const json& a : combat["KickCombo"])
      triggers.push_back(a["animTrigger"]);
    // CheckAttack accepts any trigger the controller knows, so the order within the combos is
    // pinned here: three punches, then two kicks.
    EXPECT_EQ(triggers, (std::vector<std::string>{"Punch1", "Punch2", "Punch3", "Kick1", "Kick2"}))
        << name;
    for (const json& a : combat["PunchCombo"])
      CheckAttack(a, lengths, name);
    for (const json& a : combat["KickCombo"])
      CheckAttack(a, lengths, name);
    for (const char* single :
         {"JumpKickData", "GroundPunchData", "GroundKickData", "ComboHit", "BUYANIMATION1",
          "BUYANIMATION2", "BUYANIMATION3", "BUYANIMATION4", "BUYANIMATION5", "BUYANIMATION6"}) {
      CheckAttack(combat[single], lengths, name + "." + single);
    }
    // Two abilities with their triggers swapped could still pass CheckAttack if their durations
    // fit, so number k must play BuyAnimation k.
    for (int k = 1; k <= 6; ++k) {
      EXPECT_EQ(combat["BUYANIMATION" + std::to_string(k)]["animTrigger"],
                "BuyAnimation" + std::to_string(k));
    }
    EXPECT_TRUE(combat["GroundPunchData"].value("isGroundAttack", false)) << name;
    EXPECT_TRUE(combat["GroundKickData"].value("isGroundAttack", false)) << name;
    // The set drops equal builds, so six entries at the end prove that no two heroes share height,
    // bulk and colour together.
    builds.insert(BuildOf(hero));
  }
  EXPECT_EQ(builds.size(), 6u) << "two heroes share a build";
}

TEST(FighterData, WeaponSwingsMatchTheWeaponClip) {
  const auto lengths = TriggerLengths("Hero");
  for (const char* name : {"Bat", "Pipe", "Bottle"}) {
    json pickup = Load(std::string("prefabs/") + name + ".json");
    // `weapon` refers into `pickup`, which is why the loaded prefab is kept in a named variable.
    const json& weapon = ComponentOf(pickup, "WeaponPickup")["weapon"];
    CheckAttack(weapon["damageObject"], lengths, name);
    EXPECT_EQ(weapon["damageObject"]["animTrigger"], "UseWeapon");
    EXPECT_GE(weapon.value("timesToUse", 0), 1) << name;
  }
}

TEST(FighterData, EveryProjectileAClipSpawnsDealsDamage) {
  int spawned = 0;
  const json clips = Load("animators/clips/Fighter.json")["clips"];
  for (const auto& [clip, data] : clips.items()) {
    for (const json& e : data.value("events", json::array())) {
      if (e["op"] != "SpawnProjectile") continue;
      ++spawned;
      const std::string name = e["arg"];
      const json prefab = Load("prefabs/" + name + ".json");
      const json& projectile = ComponentOf(prefab, "Projectile");
      ASSERT_FALSE(projectile.is_null()) << clip << " spawns " << name;
      // The amount sits in a "damage" object inside the component; if either level is missing the
      // value is 0 and the check fails.
      EXPECT_GT(projectile.value("damage", json::object()).value("damage", 0), 0)
          << name << " (from " << clip << ")";
    }
  }
  // Without this the test would pass unnoticed if no clip had a SpawnProjectile event at all.
  EXPECT_GT(spawned, 0);
}

TEST(FighterData, EnemyTypesDifferAndAttackWithTheEnemyClips) {
  const auto lengths = TriggerLengths("Enemy");
  std::set<Build> builds;
  std::set<std::tuple<int, double, double>> stats;  // health, speed, reach
  const std::vector<std::string> types = {"Thug",  "Runner", "Brawler", "Bruiser",
                                          "Boss1", "Boss2",  "Boss3"};
  for (const std::string& name : types) {
    json enemy = Load("prefabs/" + name + ".json");
    EXPECT_EQ(enemy["tag"], "Enemy") << name;
    const json& ai = ComponentOf(enemy, "EnemyAI");
    ASSERT_FALSE(ai.is_null()) << name;
    ASSERT_FALSE(ai["AttackList"].empty()) << name;
    for (const json& a : ai["AttackList"])
      CheckAttack(a, lengths, name);
    // A prefab that leaves out defendTime is compared as 0.4 s, so changing the length of the
    // Defend clip means changing this time as well.
    EXPECT_NEAR(ai.value("defendTime", 0.4), lengths.at("Defend"), 1e-6)
        << name << ": a block lasts as long as its animation";
    EXPECT_EQ(ai["enemyNamesList"], "EnemyNames.txt") << name;
    // Types may agree in one or two of these values; only a match in all three makes the set
    // smaller than the list of types.
    stats.insert({ComponentOf(enemy, "HealthSystem")["MaxHp"].get<int>(),
                  ai["walkSpeed"].get<double>(), ai["attackRangeDistance"].get<double>()});
    builds.insert(BuildOf(enemy));
  }
  EXPECT_EQ(builds.size(), types.size()) << "two enemy types look alike";
  EXPECT_EQ(stats.size(), types.size()) << "two enemy types fight alike";
}

}  // namespace
