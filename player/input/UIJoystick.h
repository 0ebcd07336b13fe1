#pragma once
// The on-screen thumb stick: a knob dragged within `radius` of its rest point writes its
// direction (unit length or zero) into the input manager, and glides back when released.
#include "platform/component.h"
#include "platform/ui_events.h"
#include "platform/ui_rect.h"

class InputManager;

class UIJoystick : public kl::Component,
                   public kl::IPointerDownHandler,
                   public kl::IDragHandler,
                   public kl::IPointerUpHandler {
  KL_TYPE(UIJoystick)

  kl::Ref<kl::RectTransform> handle;      ///< the movable knob
  float radius = 40;                      ///< largest knob offset from rest, canvas units
  float autoReturnSpeed = 8;              ///< rate of the glide back to rest, per second
  bool returnToStartPos = false;          ///< the knob is gliding back to rest
  kl::Ref<kl::RectTransform> parentRect;  ///< the plane touches are converted in
  kl::Ref<InputManager> inputmanager;     ///< where the direction is written

  // The knob's offset as a share of `radius` (unit length at or beyond it).
  kl::Vector2 Coordinates();

  void OnEnable() override;
  void Update() override;
  void OnPointerDown(const kl::PointerEventData& eventData) override;
  void OnDrag(const kl::PointerEventData& eventData) override;
  void OnPointerUp(const kl::PointerEventData& eventData) override;

  static void Describe(kl::TypeBuilder<UIJoystick>& t) {
    t.Field("handle", &UIJoystick::handle)
        .Field("radius", &UIJoystick::radius)
        .Field("autoReturnSpeed", &UIJoystick::autoReturnSpeed)
        .Field("returnToStartPos", &UIJoystick::returnToStartPos)
        .Field("parentRect", &UIJoystick::parentRect)
        .Field("inputmanager", &UIJoystick::inputmanager);
  }

 private:
  kl::Vector2 GetJoystickOffset(const kl::PointerEventData& eventData);
  void Follow(const kl::PointerEventData& eventData);
};
