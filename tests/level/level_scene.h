#pragma once
// Small level scenes for the level-play tests, written as scene files are: a ground whose top
// is at y = 0 on the "Environment" layer, a hero body tagged "Player", enemies with their
// decision layer, boxes and plain markers.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/math.h"
#include "support/test_world.h"

namespace level_test {

using nlohmann::json;

inline json At(kl::Vector3 p) {
  return json::array({p.x, p.y, p.z});
}

inline json Object(const std::string& name, int id, kl::Vector3 position,
                   json components = json::array()) {
  return {{"name", name}, {"id", id}, {"position", At(position)}, {"components", components}};
}

// A 200 x 1 x 40 box on the "Environment" layer, its top face at y = 0, centred on `x`.
inline json Ground(float x = 0, float width = 200) {
  json g = Object("Ground", 9000, {x, -0.5f, 0},
                  json::array({{{"type", "BoxCollider"}, {"size", At({width, 1, 40})}}}));
  g["layer"] = "Environment";
  return g;
}

// A unit body: a capsule of radius 0.5 and height 2, centre 1 above the feet, on a body that
// never turns. Component ids are id+1 (body) and id+2 (capsule).
inline json Unit(const std::string& name, int id, const std::string& tag, kl::Vector3 feet,
                 json extra = json::array()) {
  json components =
      json::array({{{"type", "Rigidbody"}, {"id", id + 1}, {"freezeRotation", true}},
                   {{"type", "CapsuleCollider"}, {"id", id + 2}, {"center", At({0, 1, 0})}}});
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
  world.LoadSceneJson(json{{"objects", objects}}.dump());
  world.Frames(1);  // the objects wake at the start of the frame after the load
}

}  // namespace level_test
