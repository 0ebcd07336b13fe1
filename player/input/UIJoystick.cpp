#include "player/input/UIJoystick.h"

#include "platform/scene.h"
#include "platform/time.h"
#include "player/input/InputManager.h"

KL_REGISTER(UIJoystick);

namespace {

// Share of the radius within which the returning knob counts as at rest.
constexpr float kAtRest = 0.01f;

}  // namespace

void UIJoystick::OnEnable() {
  inputmanager = kl::FindObjectOfType<InputManager>();
  // No finger holds a control that is just shown: the knob starts at rest on its joystick.
  returnToStartPos = false;
  if (handle) {
    handle->transform().SetParent(&transform());
    handle->SetAnchoredPosition(kl::Vector2());
  }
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
  kl::Vector2 next = p - p * autoReturnSpeed * kl::Time::DeltaTime();
  // The glide only nears the rest point: within a hundredth of the reach the knob is there.
  if (next.Magnitude() <= radius * kAtRest) {
    handle->SetAnchoredPosition(kl::Vector2());
    returnToStartPos = false;
  } else {
    handle->SetAnchoredPosition(next);
  }
  if (InputManager* im = inputmanager.Get()) im->dir = kl::Vector2();
}

kl::Vector2 UIJoystick::Coordinates() {
  if (!handle) return {};
  kl::Vector2 p = handle->AnchoredPosition();
  if (p.Magnitude() < radius) return p / radius;
  return p.Normalized();
}
