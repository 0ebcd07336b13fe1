#pragma once
// A hook on animation-controller states: leaving a state that carries it with
// `NotifyAnimatorOnFinish` delivers "Ready" to the controller's object.
#include "platform/animation.h"

class StateMachineFunctions : public kl::StateMachineBehaviour {
  KL_TYPE_DERIVED(StateMachineFunctions, kl::StateMachineBehaviour)

  bool NotifyAnimatorOnFinish = false;

  void OnStateExit(kl::Animator& animator) override;

  static void Describe(kl::TypeBuilder<StateMachineFunctions>& t) {
    t.Field("NotifyAnimatorOnFinish", &StateMachineFunctions::NotifyAnimatorOnFinish);
  }
};
