#pragma once
// The enemy code's hold on a unit's animation front (the UnitAnimator on the unit's model):
// bools and floats go to the front's animation controller; triggers, the facing, effects,
// pushes and the blink-and-remove routine run as the front's named operations. Going through
// the front's described interface keeps the enemy code independent of the hero side's build.
// Main thread.
#include <string>

#include "core/UNITSTATE.h"
#include "platform/animation.h"
#include "platform/component.h"

class AnimationFront {
 public:
  explicit AnimationFront(kl::Component* front) : front_(front) {}
  explicit operator bool() const { return front_ != nullptr; }

  // The front's animation controller (its field "animator"), or nullptr.
  kl::Animator* Controller() const;
  void SetTrigger(const std::string& name) const;
  void SetBool(const std::string& name, bool value) const;
  void SetFloat(const std::string& name, float value) const;
  void SetDirection(DIRECTION direction) const;
  // Runs the front's named operation; a front without it writes an error log line.
  void Run(const char* op, kl::Arg arg = {}) const;

 private:
  kl::Component* front_;
};
