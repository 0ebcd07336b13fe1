#pragma once
// The animation step of the frame: advances every enabled Animator on an active object by the
// scaled frame time, in the order they were enabled (nothing at time scale 0).
#include <vector>

#include "engine/core/world.h"
#include "platform/animation.h"

namespace kl::engine {

class AnimationSystem final : public System {
 public:
  void Animate(float dt) override;

  // Called by Animator::OnEnable / OnDisable.
  void Add(Animator* animator);
  void Remove(Animator* animator);

 private:
  std::vector<Animator*> animators_;
  bool iterating_ = false;
  bool holes_ = false;  // entries removed while iterating
};

}  // namespace kl::engine
