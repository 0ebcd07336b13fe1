#pragma once
// A small street for hero tests: a floor on the "Environment" layer and the hero as the level
// builds him (body, capsule, state, health, movement, combat, and a model child carrying the
// animation bridge). Without `withAnimator` the model has no controller, so a test sets
// PlayerCombat::isGrounded itself.
#include <string>
#include <vector>

#include "core/DamageObject.h"
#include "core/UnitState.h"
#include "platform/component.h"
#include "platform/scene.h"
#include "player/PlayerCombat.h"
#include "player/PlayerMovement.h"
#include "player/UnitAnimator.h"
#include "support/scene_builder.h"
#include "support/test_world.h"

namespace hero_test {

// Something to hit: records every attack it receives.
class HitDummy : public kl::Component, public IDamagable<DamageObject> {
  KL_TYPE(HitDummy)
  std::vector<DamageObject> hits;
  void Hit(DamageObject d) override { hits.push_back(d); }
};
KL_REGISTER(HitDummy);

// `extraObjects` is scene text of more objects, each after a comma; `combatFields` more fields of
// the hero's PlayerCombat, each after a comma.
inline std::string HeroScene(const std::string& extraObjects = "",
                             const std::string& combatFields = "", bool withAnimator = false) {
  using kl::test::scene::json;
  json components = kl::test::scene::UnitBody({{"radius", 0.3}, {"height", 2}});
  for (json c : {json{{"type", "UnitState"}},
                 json{{"type", "HealthSystem"}, {"MaxHp", 100}, {"CurrentHp", 100}},
                 json{{"type", "PlayerMovement"}, {"CollisionLayer", json::array({"Environment"})}},
                 json::parse(R"({"type": "PlayerCombat")" + combatFields + "}")})
    components.push_back(std::move(c));
  json model = json::array({{{"type", "UnitAnimator"}}});
  if (withAnimator) model.insert(model.begin(), json{{"type", "Animator"}, {"controller", "Hero"}});
  json hero = kl::test::scene::Object("Hero", {0, 0, 0}, std::move(components));
  hero["tag"] = "Player";
  hero["layer"] = "Player";
  hero["children"] = json::array({{{"name", "Model"}, {"components", std::move(model)}}});
  std::string text = kl::test::scene::Text({kl::test::scene::Ground("Floor", 200, 40), hero});
  return text.substr(0, text.size() - 2) + extraObjects + "]}";
}

// A damageable box on the enemy layer at (x, 1, 0).
inline std::string Dummy(const std::string& name, float x) {
  return R"(, {"name": ")" + name + R"(", "layer": "Enemy", "position": [)" + std::to_string(x) +
         R"(, 1, 0], "components": [{"type": "BoxCollider", "size": [0.4, 2, 0.4]},
         {"type": "HitDummy"}]})";
}

// An attack record as scene text.
inline std::string Attack(const std::string& trigger, float duration, int damage = 1) {
  return R"({"animTrigger": ")" + trigger + R"(", "duration": )" + std::to_string(duration) +
         R"(, "damage": )" + std::to_string(damage) +
         R"(, "CollSize": 1, "collDistance": 0.8, "collHeight": 1})";
}

struct Hero {
  kl::GameObject* object = nullptr;
  PlayerMovement* movement = nullptr;
  PlayerCombat* combat = nullptr;
  UnitState* state = nullptr;
  UnitAnimator* bridge = nullptr;

  static Hero Find() {
    Hero h;
    h.object = kl::GameObject::FindWithTag("Player");
    h.movement = h.object->GetComponent<PlayerMovement>();
    h.combat = h.object->GetComponent<PlayerCombat>();
    h.state = h.object->GetComponent<UnitState>();
    h.bridge = h.object->GetComponentInChildren<UnitAnimator>();
    return h;
  }
  UNITSTATE State() const { return state->currentState; }
  kl::Vector3 Position() const { return object->transform().Position(); }
};

}  // namespace hero_test
