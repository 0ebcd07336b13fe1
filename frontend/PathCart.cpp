/*
 * Advances a distance each frame and turns it into a position by walking the path's segments.
 */
#include "frontend/PathCart.h"

#include <algorithm>

#include "platform/time.h"
#include "platform/transform.h"

KL_REGISTER(PathCart);

float PathCart::Length() const {
  float length = 0;
  for (size_t i = 1; i < path.size(); ++i)
    length += (path[i] - path[i - 1]).Magnitude();
  return length;
}

void PathCart::Update() {
  if (path.size() < 2) return;
  // The clamp stops the cart at the end, and at the first point when speed is negative.
  distance = kl::Clamp(distance + speed * kl::Time::DeltaTime(), 0.0f, Length());
  float left = distance;
  for (size_t i = 1; i < path.size(); ++i) {
    const kl::Vector3 from = path[i - 1];
    const kl::Vector3 to = path[i];
    const float segment = (to - from).Magnitude();
    // With segments of 5 and 10 units, distance 7 leaves 2 for the second, so t is 0.2. The last
    // segment takes whatever is left, so rounding in the sums cannot leave the cart unplaced.
    if (left <= segment || i + 1 == path.size()) {
      const float t = segment > 0 ? std::min(1.0f, left / segment) : 1.0f;
      transform().SetPosition(from + (to - from) * t);
      if (segment > 0) transform().LookAt(to);
      return;
    }
    left -= segment;
  }
}
