#pragma once
// An on-screen button that raises one combat action when pressed and another when released;
// with `updateEveryFrame` it holds the defend flag while it is pressed.
#include "core/UnitEnums.h"
#include "platform/component.h"
#include "platform/ui_events.h"

class UIButton : public kl::Component,
                 public kl::IPointerDownHandler,
                 public kl::IPointerUpHandler {
  KL_TYPE(UIButton)

  INPUTACTION actionDown = INPUTACTION::NONE;  ///< raised on press
  INPUTACTION actionUp = INPUTACTION::NONE;    ///< raised on release
  bool updateEveryFrame = false;               ///< this button drives the defend flag
  bool pressed = false;                        ///< currently held

  void Update() override;
  void OnPointerDown(const kl::PointerEventData& eventData) override;
  void OnPointerUp(const kl::PointerEventData& eventData) override;

  static void Describe(kl::TypeBuilder<UIButton>& t) {
    t.Field("actionDown", &UIButton::actionDown)
        .Field("actionUp", &UIButton::actionUp)
        .Field("updateEveryFrame", &UIButton::updateEveryFrame)
        .Field("pressed", &UIButton::pressed);
  }
};
