#include "app/lib/bot/Bot.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "app/lib/bot/campaign.h"
#include "app/lib/screen_shown.h"
#include "core/Economy.h"
#include "core/HealthSystem.h"
#include "core/PrefKeys.h"
#include "core/UnitState.h"
#include "level/EnemyActions.h"
#include "level/EnemyManager.h"
#include "level/EnemyWaveSystem.h"
#include "level/HealthPickup.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/PlayerCombat.h"
#include "player/WeaponPickup.h"

namespace kl::bot {

KL_REGISTER(Bot);

namespace {

constexpr float kStandOff = 0.9f;  // distance kept to the target along x while hitting it
constexpr float kLane = 0.95f;  // largest depth difference for hitting: within the hit box (2 deep)
constexpr float kStreetEdge = 1.8f;  // the bot keeps within this depth (in the camera's view)

bool Attacking(UNITSTATE s) {
  switch (s) {
    case UNITSTATE::PUNCH:
    case UNITSTATE::KICK:
    case UNITSTATE::JUMPKICK:
    case UNITSTATE::GROUNDPUNCH:
    case UNITSTATE::GROUNDKICK:
    case UNITSTATE::COMBOHIT:
    case UNITSTATE::USEWEAPON:
    case UNITSTATE::PICKUPITEM:
      return true;
    default:
      return static_cast<int>(s) >= static_cast<int>(UNITSTATE::BUYANIMATION1);
  }
}

// Whether a point lies in the main camera's view: what lies beyond it is out of the hero's reach
// (the view test stops him there).
bool InView(Vector3 p) {
  Camera* camera = Camera::Main();
  return !camera ||
         GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(*camera),
                                         Bounds{p, Vector3{0.2f, 0.2f, 0.2f}});
}

// The candidate with the lowest `cost` below `limit`, with that cost (nullptr and `limit` when
// none is below it).
template <class T, class Cost>
std::pair<T*, float> Nearest(const std::vector<T*>& candidates, float limit, Cost cost) {
  std::pair<T*, float> nearest{nullptr, limit};
  for (T* candidate : candidates) {
    const float c = cost(*candidate);
    if (c < nearest.second) nearest = {candidate, c};
  }
  return nearest;
}

// The enemies of the registry on active objects: those that have started and not died.
std::vector<EnemyActions*> Enemies() {
  std::vector<EnemyActions*> out;
  for (const Ref<GameObject>& enemy : *EnemyManager::enemyList) {
    GameObject* g = enemy.Get();
    if (!g || !g->ActiveInHierarchy()) continue;
    if (auto* e = g->GetComponent<EnemyActions>()) out.push_back(e);
  }
  return out;
}

// The distance from `at` to a component's object in view; infinite for one out of view.
auto ReachableFrom(Vector3 at) {
  return [at](const Component& c) {
    const Vector3 p = c.transform().Position();
    return InView(p) ? (p - at).Magnitude() : std::numeric_limits<float>::infinity();
  };
}

}  // namespace

Bot* StartBot() {
  GameObject* object = GameObject::Create("Bot");
  DontDestroyOnLoad(object);
  return object->AddComponent<Bot>();
}

bool Bot::FollowProgress() {
  if (!outcome.empty()) return false;
  const float now = Time::GameTime();
  const std::string level = "bot: level " + std::to_string(Prefs::GetInt(PrefKeys::selectedlevel));
  EnemyWaveSystem* waves = EnemyWaveSystem::Instance->Get();
  if (waves && waves != controller_.Get()) {
    if (controller_) Log::Info(level + " restarted at " + SecondsText(now));
    controller_ = waves;
    levelSeen_ = true;
    wave_ = 0;
    startedAt_ = now;
    coinsAtStart_ = Prefs::GetInt(PrefKeys::coins);
    clearedIn_.clear();
    Log::Info(level + ": " + std::to_string(waves->EnemyWaves.size()) + " waves");
  }
  if (waves) {
    const int count = static_cast<int>(waves->EnemyWaves.size());
    while (wave_ < waves->currentWave && wave_ < count) {
      ++wave_;
      Log::Info(level + ": wave " + std::to_string(wave_) + "/" + std::to_string(count) +
                " cleared at " + SecondsText(now - startedAt_));
    }
    if (wave_ >= count && clearedIn_.empty()) clearedIn_ = SceneManager::ActiveSceneName();
  }
  std::string ended;
  if (app::ScreenShown("GameOver")) ended = "failed";
  const bool sceneLeft = !clearedIn_.empty() && SceneManager::ActiveSceneName() != clearedIn_;
  if (!clearedIn_.empty()) {
    const Economy* economy = Economy::Get();
    const bool paid =
        economy && Prefs::GetInt(PrefKeys::coins) >= coinsAtStart_ + economy->levelReward;
    if (app::ScreenShown("LevelComplete") || sceneLeft || paid) ended = "completed";
  }
  if (ended.empty()) return true;
  outcome = ended;
  endedAt = now - startedAt_;
  Log::Info(level + " " + outcome + " in " + SecondsText(endedAt));
  if (quitWhenDone) Application::Quit();
  return false;
}

bool Bot::WalkTo(GameObject& hero, Vector3 to, float reach) {
  to.z = std::fmax(-kStreetEdge, std::fmin(kStreetEdge, to.z));
  const Vector3 d = to - hero.transform().Position();
  if (std::fabs(d.x) <= reach && std::fabs(d.z) <= reach) {
    pad_.Hold(Vector2());
    return true;
  }
  // Screen right is world -x, screen up is world -z.
  pad_.Hold(Vector2{std::fabs(d.x) <= reach ? 0.0f : -d.x, std::fabs(d.z) <= reach ? 0.0f : -d.z});
  return false;
}

bool Bot::FetchWeapon(GameObject& hero, PlayerCombat& combat) {
  if (combat.currentWeapon) return false;
  WeaponPickup* nearest =
      Nearest(*WeaponPickup::Enabled, 6.0f, ReachableFrom(hero.transform().Position())).first;
  if (!nearest) return false;
  pad_.Defend(false);
  if (combat.itemInRange) {
    pad_.Hold(Vector2());
    if (Time::GameTime() >= nextTap_) {
      pad_.Tap(INPUTACTION::PUNCH);
      nextTap_ = Time::GameTime() + 0.5f;
    }
    return true;
  }
  WalkTo(hero, nearest->transform().Position(), 0.2f);
  return true;
}

bool Bot::Blocked(Vector3 at) {
  const float now = Time::GameTime();
  if (now < blockCheckAt_) return blocked_;
  blocked_ = pad_.Holding() && (at - blockCheckFrom_).Magnitude() < 0.1f;
  blockCheckFrom_ = at;
  blockCheckAt_ = now + 0.5f;
  return blocked_;
}

bool Bot::BreakThrough(Vector3 at) {
  if (!Blocked(at)) return false;
  pad_.Hold(Vector2());
  const float now = Time::GameTime();
  if (now >= nextTap_) {
    pad_.Tap(INPUTACTION::PUNCH);
    nextTap_ = now + 0.3f;
  }
  return true;
}

bool Bot::FetchHealth(GameObject& hero) {
  HealthSystem* health = hero.GetComponent<HealthSystem>();
  if (!health || health->CurrentHp * 3 > health->MaxHp * 2) return false;
  HealthPickup* nearest =
      Nearest(*HealthPickup::Enabled, 20.0f, ReachableFrom(hero.transform().Position())).first;
  if (!nearest) return false;
  pad_.Defend(false);
  WalkTo(hero, nearest->transform().Position(), 0.2f);
  return true;
}

void Bot::Fight(GameObject& hero, PlayerCombat& combat, EnemyActions& target) {
  const float now = Time::GameTime();
  const Vector3 h = hero.transform().Position();
  const Vector3 e = target.transform().Position();
  const float dx = e.x - h.x, dz = e.z - h.z;
  const UNITSTATE state = combat.playerState ? combat.playerState->currentState : UNITSTATE::IDLE;
  const bool attacking = Attacking(state);

  if (kickAt_ >= 0) {  // in the air after a jump: the kick makes it a jump kick
    pad_.Hold(Vector2());
    if (now >= kickAt_) {
      pad_.Tap(INPUTACTION::KICK);
      kickAt_ = -1;
    }
    return;
  }
  if (state == UNITSTATE::JUMPING || state == UNITSTATE::JUMPKICK) {
    pad_.Hold(Vector2());
    return;
  }

  // Guard when an enemy next to the hero swings, unless the hero is in the middle of a blow.
  bool threatened = false;
  int near = 0;
  for (EnemyActions* other : Enemies()) {
    if (other->isDead) continue;
    const Vector3 o = other->transform().Position() - h;
    if (std::fabs(o.x) < 2.5f && std::fabs(o.z) < 1.0f) {
      ++near;
      threatened = threatened || other->enemyState == UNITSTATE::ATTACK;
    }
  }
  if (now < guardUntil_) {
    pad_.Hold(Vector2());
    pad_.Defend(true);
    return;
  }
  pad_.Defend(false);
  if (threatened && !attacking && now >= nextGuard_) {
    guardUntil_ = now + 0.45f;
    nextGuard_ = now + 1.6f;
    pad_.Hold(Vector2());
    pad_.Defend(true);
    return;
  }

  const bool inLane = std::fabs(dz) < kLane;
  const bool inReach = std::fabs(dx) > 0.3f && std::fabs(dx) < kStandOff + 0.45f;
  if (!inLane || !inReach) {
    if (attacking) {
      pad_.Hold(Vector2());
      return;
    }
    if (inLane && std::fabs(dx) > 1.8f && std::fabs(dx) < 2.6f &&
        combat.isFacingTarget(&target.gameObject()) && now >= nextJump_) {
      pad_.Hold(Vector2());
      pad_.Tap(INPUTACTION::JUMP);
      kickAt_ = now + 0.12f;
      nextJump_ = now + 5.0f;
      return;
    }
    if (BreakThrough(h)) return;
    WalkTo(hero, Vector3{e.x - (dx > 0 ? kStandOff : -kStandOff), h.y, e.z}, 0.12f);
    return;
  }
  if (!combat.isFacingTarget(&target.gameObject())) {
    if (!attacking) pad_.Hold(Vector2{dx > 0 ? -1.0f : 1.0f, 0});
    return;
  }
  pad_.Hold(Vector2());
  if (now < nextTap_) return;
  nextTap_ = now + 0.12f;
  if (state == UNITSTATE::PUNCH) {
    pad_.Tap(INPUTACTION::PUNCH);  // queues the next punch of the chain
  } else if (state == UNITSTATE::KICK) {
    pad_.Tap(INPUTACTION::KICK);
  } else if (!attacking) {
    if (near >= 2 && combat.countdownTime <= 0) {
      pad_.Tap(INPUTACTION::COMBOHIT);
    } else {
      pad_.Tap(chains_++ % 3 == 2 ? INPUTACTION::KICK : INPUTACTION::PUNCH);
    }
  }
}

void Bot::Update() {
  pad_.Step();
  if (!FollowProgress()) {
    pad_.Release();
    return;
  }
  GameObject* hero = hero_.Get();
  PlayerCombat* combat = hero ? hero->GetComponent<PlayerCombat>() : nullptr;
  if (!combat || combat->isDead) {
    pad_.Release();
    return;
  }
  const Vector3 h = hero->transform().Position();
  // Every living enemy out on the street is sought out, however far; depth counts double.
  const auto [target, best] = Nearest(Enemies(), 1e9f, [h](const EnemyActions& e) {
    if (e.isDead) return std::numeric_limits<float>::infinity();
    const Vector3 d = e.transform().Position() - h;
    return std::fabs(d.x) + 2.0f * std::fabs(d.z);
  });
  if ((!target || best > 2.5f) && FetchHealth(*hero)) return;
  if ((!target || best > 3.0f) && FetchWeapon(*hero, *combat)) return;
  if (target) {
    Fight(*hero, *combat, *target);
    return;
  }
  pad_.Defend(false);
  if (BreakThrough(h)) return;
  // On to the next arena: through the gate the cleared wave left (the hero may have been pushed
  // past it), else along the street.
  EnemyWaveSystem* waves = controller_.Get();
  const int wave = waves ? waves->currentWave : 0;
  if (waves && wave > 0 && wave < static_cast<int>(waves->EnemyWaves.size())) {
    if (BoxCollider* gate = waves->EnemyWaves[wave - 1].AreaCollider.Get()) {
      WalkTo(*hero, gate->transform().Position(), 0.1f);
      return;
    }
  }
  WalkTo(*hero, h + Vector3{-3.0f, 0, -h.z}, 0.1f);
}

}  // namespace kl::bot
