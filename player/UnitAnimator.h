#pragma once
// The bridge between a unit's code and its animation clips, on the model object under the unit:
// forwards parameters to the animation controller, spawns hit, defend and dust effects, and
// passes the clips' animation events on to the unit's combat component.
#include <memory>
#include <string>

#include "core/UnitEnums.h"
#include "platform/animation.h"
#include "platform/asset.h"
#include "platform/component.h"

class UnitAnimator : public kl::Component {
  KL_TYPE(UnitAnimator)

  DIRECTION currentDirection = DIRECTION::Right;  ///< copied from the hero each physics step
  std::shared_ptr<kl::Prefab> DustEffectLand;
  std::shared_ptr<kl::Prefab> DustEffectJump;
  std::shared_ptr<kl::Prefab> HitEffect;
  std::shared_ptr<kl::Prefab> DefendEffect;
  kl::Ref<kl::Animator> animator;  ///< the model's controller; its own when unset
  bool isplayer = false;           ///< the parent object is tagged "Player"

  void SetAnimatorTrigger(const std::string& name);
  void SetAnimatorBool(const std::string& name, bool state);
  void SetAnimatorFloat(const std::string& name, float value);
  void SetDirection(DIRECTION dir) { currentDirection = dir; }

  // Animation events and the "Ready" notification. Ready is passed on to the unit only while it
  // has no Ready of its own scheduled.
  void Ready();
  void Check4Hit();
  void PlaySFX(const std::string& sfxName);
  void CamShake(float intensity);
  void SpawnProjectile(const std::string& name);

  void ShowHitEffect();
  void ShowDefendEffect();
  void ShowDustEffectLand();
  void ShowDustEffectJump();

  // Pushes the unit along its facing: `force` units/s easing out over 1/8 s of physics time
  // (negative pushes backward). Runs under the routine name "AddForce".
  void AddForce(float force);
  // After `delayBeforeStart` seconds, blinks the model's renderers faster and faster for two
  // seconds, then destroys the unit object.
  void FlickerCoroutine(float delayBeforeStart);

  void Awake() override;

  static void Describe(kl::TypeBuilder<UnitAnimator>& t);

 private:
  kl::GameObject* Unit() const;
  void Spawn(const std::shared_ptr<kl::Prefab>& effect, float height);
  kl::Routine Push(float force);
  kl::Routine Flicker(float delayBeforeStart);
};
