#include "player/FigureClearance.h"

#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/renderer.h"

KL_REGISTER(FigureClearance);

namespace {

constexpr float kSurface = 0.06f;  // beyond a joint to the drawn surface: hair, fist, shoe (units)
constexpr float kToe = 0.12f;      // a shoe reaches this far ahead of the ankle, times the height
// Reaches up to this far from the body's axis are left alone: a standing figure's guard and
// stride stay about this close, and probing for them on every unit every frame costs more than
// the few hundredths of a unit they could show in a wall.
constexpr float kWorthChecking = 0.6f;

}  // namespace

void FigureClearance::LateUpdate() {
  auto* animator = GetComponent<kl::Animator>();
  auto* figure = GetComponent<kl::FigureRenderer>();
  kl::Transform* unit = transform().Parent();
  if (!animator || !figure || !unit) return;
  const kl::PoseSkeleton s =
      kl::SolvePose(animator->Pose(), kl::FigureProportions{}.Scaled(figure->height));
  const kl::Vector3 toe(0, 0, kToe * figure->height);
  const kl::Vector3 reaches[] = {s.headTop, s.handL, s.handR, s.footL + toe, s.footR + toe};
  const kl::Vector3 at = unit->Position();
  kl::Vector3 push;
  for (const kl::Vector3& local : reaches) {
    const kl::Vector3 p = transform().TransformPoint(local);
    kl::Vector3 out(p.x - at.x, 0, p.z - at.z);
    const float length = out.Magnitude();
    const float reach = length + kSurface;
    if (reach <= kWorthChecking) continue;
    out = out / length;
    kl::RaycastHit hit;
    if (!kl::Physics::Raycast({at.x, p.y, at.z}, out, reach, walls, &hit)) continue;
    if (!hit.collider || hit.collider->gameObject().GetComponent<kl::Rigidbody>())
      continue;  // a body
    const float depth = reach - hit.distance;
    if (depth > push.Magnitude()) push = out * -depth;
  }
  if (push.SqrMagnitude() > 0) unit->SetPosition(at + push);
}
