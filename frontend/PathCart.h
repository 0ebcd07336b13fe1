#pragma once
// A cart that travels along a path of straight segments at a constant speed, facing its way,
// and stops at the path's end. Its distance along the path is what others read.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

class PathCart : public kl::Component {
  KL_TYPE(PathCart)

  std::vector<kl::Vector3> path;  ///< the path's points, world units, in order
  float speed = 5.0f;             ///< units/s along the path
  float distance = 0.0f;          ///< units travelled from the path's first point

  // Moves the cart on by the frame's scaled time and places it on the path.
  void Update() override;
  // The path's length in units.
  float Length() const;

  static void Describe(kl::TypeBuilder<PathCart>& t) {
    t.Field("path", &PathCart::path)
        .Field("speed", &PathCart::speed)
        .Field("distance", &PathCart::distance);
  }
};
