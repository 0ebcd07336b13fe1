#pragma once
// Pointer routing: turns each pointer's presses, moves and releases into handler calls on the
// interface's elements (platform/ui_events.h says who gets what).
#include <map>

#include "engine/input/pointer_input.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/ui_events.h"

namespace kl::engine {

class UiSystem;

class EventRouter {
 public:
  void Deliver(const PointerEvent& event, const UiSystem& ui);

 private:
  struct Press {
    Ref<GameObject> press;  // took the press; gets the release
    Ref<GameObject> click;  // gets the click if the release is over it
    Ref<GameObject> drag;   // gets the moves
    Vector2 pressPosition;
    Vector2 position;
  };

  void Move(int pointerId, Press& p, Vector2 position);
  void Release(int pointerId, Vector2 position, const UiSystem& ui, bool mayClick);
  static PointerEventData Data(int pointerId, const Press& p, Vector2 delta);

  std::map<int, Press> presses_;
};

}  // namespace kl::engine
