#pragma once
// Interface controls: buttons that run bound operations when clicked and sliders that hold a
// value in a range. Scene files bind them to named operations ({"target": id, "op": "Next"}).
// Main thread.
#include <vector>

#include "platform/call.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui_events.h"
#include "platform/ui_rect.h"

namespace kl {

// Takes the pointer through a raycast-target graphic on its object or its children.
class Button : public Component, public IPointerClickHandler {
  KL_TYPE(Button)
 public:
  bool interactable = true;   ///< a button that is not interactable ignores clicks
  std::vector<Call> onClick;  ///< run in order on each click

  // Runs `onClick` when interactable (the pointer's click, at the frame's input step).
  void OnPointerClick(const PointerEventData& eventData) override;

  static void Describe(TypeBuilder<Button>& t);
};

// A horizontal slider: the pointer sets its value from where it presses or drags along the
// slider's rectangle (left edge: minValue, right edge: maxValue).
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
  KL_TYPE(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool interactable = true;          ///< a slider that is not interactable ignores the pointer
  Ref<RectTransform> fillRect;       ///< stretched from the left edge to the value
  std::vector<Call> onValueChanged;  ///< run in order whenever the value changes

  // The value, always within [minValue, maxValue].
  float Value() const { return value_; }
  // Clamps `v` into the range; runs onValueChanged when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as 0..1 of the range (0 when the range is empty).
  float NormalizedValue() const;

  void OnEnable() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;

  static void Describe(TypeBuilder<Slider>& t);

 private:
  void Set(float v, bool notify);
  void FollowPointer(const PointerEventData& eventData);

  float value_ = 0;
};

}  // namespace kl
