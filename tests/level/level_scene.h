#pragma once
// Small level scenes for the level-play tests, written as scene files are: a ground whose top
// is at y = 0 on the "Environment" layer, a hero body tagged "Player", enemies with their
// decision layer, boxes and plain markers.
#include <string>
#include <utility>
#include <vector>

#include "support/scene_builder.h"

namespace level_test {

using kl::test::scene::At;
using nlohmann::json;

inline json Object(const std::string& name, int id, kl::Vector3 position,
                   json components = json::array()) {
  json object = kl::test::scene::Object(name, position, std::move(components));
  object["id"] = id;
  return object;
}

// A 200 x 1 x 40 box on the "Environment" layer, its top face at y = 0, centred on `x`.
inline json Ground(float x = 0, float width = 200) {
  json ground = kl::test::scene::Ground("Ground", width, 40, x);
  ground["id"] = 9000;
  return ground;
}

// A unit body as the heroes and enemies are built. Component ids are id+1 (body) and id+2
// (capsule).
inline json Unit(const std::string& name, int id, const std::string& tag, kl::Vector3 feet,
                 json extra = json::array()) {
  json components = kl::test::scene::UnitBody();
  components[0]["id"] = id + 1;
  components[1]["id"] = id + 2;
  for (auto& c : extra)
    components.push_back(c);
  json u = Object(name, id, feet, components);
  u["tag"] = tag;
  u["layer"] = tag == "Player" ? "Player" : "Enemy";
  return u;
}

inline json Hero(kl::Vector3 feet, json extra = json::array()) {
  return Unit("Hero", 100, "Player", feet, std::move(extra));
}

// An enemy with health and its decision layer; `ai` adds or overrides EnemyAI fields.
// Randomised values are off so timings are exact.
inline json Enemy(const std::string& name, int id, kl::Vector3 feet, json ai = json::object(),
                  int hp = 20) {
  json fields = {{"type", "EnemyAI"},
                 {"id", id + 3},
                 {"rb", id + 1},
                 {"capsule", id + 2},
                 {"randomizeValues", false},
                 {"CollisionLayer", json::array({"Environment"})},
                 {"AttackList", json::array({{{"animTrigger", "Punch"}, {"damage", 3}}})}};
  for (auto& [k, v] : ai.items())
    fields[k] = v;
  return Unit(name, id, "Enemy", feet,
              json::array({{{"type", "HealthSystem"}, {"MaxHp", hp}, {"CurrentHp", hp}}, fields}));
}

inline void Load(kl::test::TestWorld& world, const std::vector<json>& objects) {
  kl::test::scene::Load(world, objects);
}

}  // namespace level_test
