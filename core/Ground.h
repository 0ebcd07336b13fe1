#pragma once
// What a unit stands on, the same for heroes and enemies: the street ("Environment") and the
// props standing on it ("DestroyableObject"), which a unit can be thrown onto, land on and walk
// off. Main thread, any phase (physics queries).
#include "core/ProbeMemo.h"
#include "platform/physics.h"

namespace Ground {

// The layers that count as ground.
kl::LayerMask Layers();

// Whether the unit with `capsule` stands on ground: a capsule of its radius from its centre down
// to 0.1 below its bottom touches a ground collider. False without a capsule.
bool Beneath(const kl::CapsuleCollider* capsule);

// Whether what it stands on is a prop (stepping off one is a drop of the prop's height, not a
// fall into a pit).
bool IsProp(const kl::CapsuleCollider* capsule);

// One unit's answers to the two questions above, kept while the simulation and the capsule's
// bounds stay the same (ProbeMemo): a unit that asks every frame and at every fixed step queries
// the simulation about once a step.
class Footing {
 public:
  bool Beneath(const kl::CapsuleCollider* capsule);
  bool IsProp(const kl::CapsuleCollider* capsule);

 private:
  ProbeMemo<7> ground_, prop_;
};

}  // namespace Ground
