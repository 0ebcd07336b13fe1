/*
 * Sends Ready to the animator's object when a flagged animation state ends.
 */
#include "player/StateMachineFunctions.h"

KL_REGISTER(StateMachineFunctions);

void StateMachineFunctions::OnStateExit(kl::Animator& animator) {
  if (NotifyAnimatorOnFinish) animator.gameObject().SendMessage("Ready", {}, false);
}
