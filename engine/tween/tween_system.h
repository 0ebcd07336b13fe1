#pragma once
// The tweens of one world (platform/tween.h), advanced in each frame's animation step.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace kl::engine {

class TweenSystem final : public System {
 public:
  enum class Property { Position, Scale };

  struct Entry {
    uint64_t id = 0;
    ObjectId target;  // the GameObject whose transform is tweened
    Property property = Property::Position;
    Vector3 from, to;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Linear;
    bool realTime = false;
    std::function<void()> onComplete;
    int createdFrame = 0;
    double createdGameTime = 0;
    double createdRealTime = 0;
    bool started = false;
    bool ended = false;
  };

  // Adds a tween of `target`'s `property` towards `to`; returns its id.
  uint64_t Add(Transform& target, Property property, Vector3 to, float duration);
  // The running tween with this id, or nullptr.
  Entry* Find(uint64_t id);

  void Animate(float dt) override;

 private:
  // Advances one tween; false when it has ended.
  bool Advance(size_t index);

  std::vector<Entry> tweens_;
  uint64_t nextId_ = 1;
};

}  // namespace kl::engine
