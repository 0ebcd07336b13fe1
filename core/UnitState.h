/*
 * Holds a unit's state as a plain value; SetState overwrites it without checking the transition or
 * notifying anything.
 */
#pragma once
// The state of a hero.
#include "core/UnitEnums.h"
#include "platform/component.h"

class UnitState : public kl::Component {
  KL_TYPE(UnitState)

  UNITSTATE currentState = UNITSTATE::IDLE;
  void SetState(UNITSTATE state) { currentState = state; }

  static void Describe(kl::TypeBuilder<UnitState>& t) {
    t.Field("currentState", &UnitState::currentState);
  }
};
