#include "player/input/UIJoystick.h"

#include "platform/scene.h"
#include "platform/time.h"
#include "player/input/InputManager.h"

KL_REGISTER(UIJoystick);

void UIJoystick::OnEnable() {
  inputmanager = kl::FindObjectOfType<InputManager>();
  returnToStartPos = true;
  if (handle) handle->transform().SetParent(&transform());
  parentRect = GetComponent<kl::RectTransform>();
}

kl::Vector2 UIJoystick::GetJoystickOffset(const kl::PointerEventData& eventData) {
  kl::Vector3 world;
  if (parentRect && kl::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                        *parentRect, eventData.position, eventData.pressEventCamera, world)) {
    handle->transform().SetPosition(world);
  }
  kl::Vector2 offset = handle->AnchoredPosition();
  if (offset.Magnitude() > radius) offset = offset.Normalized() * radius;
  return offset;
}

void UIJoystick::Follow(const kl::PointerEventData& eventData) {
  if (!handle) return;
  kl::Vector2 offset = GetJoystickOffset(eventData);
  handle->SetAnchoredPosition(offset);
  if (InputManager* im = inputmanager.Get()) im->dir = offset.Normalized();
}

void UIJoystick::OnPointerDown(const kl::PointerEventData& eventData) {
  returnToStartPos = false;
  Follow(eventData);
}

void UIJoystick::OnDrag(const kl::PointerEventData& eventData) {
  Follow(eventData);
}

void UIJoystick::OnPointerUp(const kl::PointerEventData& eventData) {
  (void)eventData;
  returnToStartPos = true;
}

void UIJoystick::Update() {
  if (!returnToStartPos || !handle) return;
  kl::Vector2 p = handle->AnchoredPosition();
  if (p.Magnitude() <= kl::kEpsilonFloat) {
    returnToStartPos = false;
    return;
  }
  handle->SetAnchoredPosition(p - p * autoReturnSpeed * kl::Time::DeltaTime());
  if (InputManager* im = inputmanager.Get()) im->dir = kl::Vector2();
}

kl::Vector2 UIJoystick::Coordinates() {
  if (!handle) return {};
  kl::Vector2 p = handle->AnchoredPosition();
  if (p.Magnitude() < radius) return p / radius;
  return p.Normalized();
}
