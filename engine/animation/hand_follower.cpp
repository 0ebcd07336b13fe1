// Objects held in a figure's fist: placed after each animation step where the pose puts it.
#include "platform/animation.h"
#include "platform/renderer.h"

namespace kl {

KL_REGISTER(HandFollower);

void HandFollower::LateUpdate() {
  Transform* parent = transform().Parent();
  if (!parent) return;
  static const ArticulatedPose kRest;
  const Animator* animator = parent->gameObject().GetComponent<Animator>();
  const ArticulatedPose& pose =
      animator && animator->IsActiveAndEnabled() ? animator->Pose() : kRest;
  const FigureRenderer* figure = parent->gameObject().GetComponent<FigureRenderer>();
  PoseSkeleton s = SolvePose(pose, FigureProportions{}.Scaled(figure ? figure->height : 1.0f));
  bool right = hand == FigureHand::Right;
  transform().SetLocalPosition(right ? s.handR : s.handL);
  transform().SetLocalRotation(right ? s.forearmR : s.forearmL);
}

}  // namespace kl
