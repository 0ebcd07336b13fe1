/*
 * Steps the enabled Animators once a frame and keeps their list usable while it does. Advancing
 * one Animator runs behaviours and event receivers that may enable or disable others, so Add and
 * Remove can arrive in the middle of the loop.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator_playback.h"
#include "engine/core/system_registry.h"

namespace kl::engine {

void AnimationSystem::Animate(float dt) {
  if (dt <= 0) return;
  iterating_ = true;
  // Animators enabled during the step join at the end of the list and advance this frame too.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (a && a->IsActiveAndEnabled()) a->playback().Advance(*a, dt);
  }
  iterating_ = false;
  if (holes_) {
    std::erase(animators_, nullptr);
    holes_ = false;
  }
}

void AnimationSystem::Add(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) {
    animators_.push_back(animator);
  }
}

void AnimationSystem::Remove(Animator* animator) {
  auto it = std::find(animators_.begin(), animators_.end(), animator);
  if (it == animators_.end()) return;
  // Erasing here would shift the entries under Animate's index and skip one, so the slot is
  // blanked and compacted after the loop.
  if (iterating_) {
    *it = nullptr;
    holes_ = true;
  } else {
    animators_.erase(it);
  }
}

KL_SYSTEM(AnimationSystem);

}  // namespace kl::engine
