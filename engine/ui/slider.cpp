/*
 * Keeps a value within its range, shows it through the fill rectangle and tells listeners of
 * changes. Presses and drags go through FollowPointer to SetValue, and both public setters end in
 * Set, which updates the fill before running the listeners.
 */
#include "platform/ui_controls.h"

namespace kl {

float Slider::NormalizedValue() const {
  float range = maxValue - minValue;
  return range > 0 ? (value_ - minValue) / range : 0.0f;
}

void Slider::SetValue(float v) {
  Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  // If maxValue lies below minValue, the upper bound becomes minValue and so does the result.
  float clamped = Clamp(v, minValue, std::max(minValue, maxValue));
  bool changed = clamped != value_;
  value_ = clamped;
  // Done even when the value is unchanged, since the range may have changed. Only the x anchors
  // move.
  if (RectTransform* fill = fillRect.Get()) {
    fill->SetAnchorMin({0, fill->AnchorMin().y});
    fill->SetAnchorMax({NormalizedValue(), fill->AnchorMax().y});
  }
  // Compared after clamping, so dragging on past an end does not notify again.
  if (!changed || !notify) return;
  // A copy, because a call may change the list while it is being run.
  std::vector<Call> calls = onValueChanged;
  for (const Call& call : calls)
    call.Run();
}

void Slider::OnEnable() {
  // A value set in the scene file may lie outside the range.
  SetValueWithoutNotify(value_);
}

void Slider::FollowPointer(const PointerEventData& eventData) {
  auto* rect = GetComponent<RectTransform>();
  if (!interactable || !rect) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *rect, eventData.position, eventData.pressEventCamera, local)) {
    return;
  }
  Rect r = rect->LocalRect();
  // With a range of 0 to 10 and a rectangle from -100 to 100, a local x of -50 gives 50 / 200 =
  // 0.25 and a value of 2.5.
  float share = r.width > 0 ? Clamp01((local.x - r.x) / r.width) : 0.0f;
  SetValue(minValue + (maxValue - minValue) * share);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  FollowPointer(eventData);
}

void Slider::OnDrag(const PointerEventData& eventData) {
  FollowPointer(eventData);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value_)
      .Field("interactable", &Slider::interactable)
      .Field("fillRect", &Slider::fillRect)
      .Field("onValueChanged", &Slider::onValueChanged);
}

KL_REGISTER(Slider);

}  // namespace kl
