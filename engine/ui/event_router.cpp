/*
 * Follows each pointer from press to release and calls the handlers concerned. A press looks up
 * the objects that take the press, the click and the drag, and stores them in presses_ under the
 * pointer's id. Later moves go to the stored drag object, wherever the pointer is by then. A
 * release removes the entry, then sends the release and, if it is still over the same click
 * object, the click.
 */
#include "engine/ui/event_router.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace kl::engine {

namespace {

template <class Handler>
bool Handles(const GameObject& object) {
  for (const auto& c : object.Components()) {
    if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return true;
  }
  return false;
}

// `from` or its nearest ancestor with an enabled component that implements Handler.
template <class Handler>
GameObject* HandlerObject(GameObject* from) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->Parent()) {
    if (Handles<Handler>(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

// Calls `call` on every enabled component of `target` that implements Handler.
template <class Handler, class Call>
void Send(GameObject* target, const char* hook, Call call) {
  // The receivers are gathered first because a handler may add or remove components, which would
  // upset a loop over the live list. Each is checked again just before its call, since an earlier
  // handler may have destroyed or disabled it.
  if (!target || !target->ActiveInHierarchy()) return;
  std::vector<Ref<Component>> receivers;
  for (const auto& c : target->Components()) {
    if (dynamic_cast<Handler*>(c.get())) receivers.emplace_back(c.get());
  }
  for (const Ref<Component>& r : receivers) {
    Component* c = r.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    World::SafeCall(c, hook, [&] { call(*dynamic_cast<Handler*>(c)); });
  }
}

GameObject* HitObject(const UiSystem& ui, Vector2 position) {
  Graphic* hit = ui.Raycast(position);
  return hit ? &hit->gameObject() : nullptr;
}

}  // namespace

PointerEventData EventRouter::Data(int pointerId, const Press& p, Vector2 delta) {
  PointerEventData d;
  d.pointerId = pointerId;
  d.position = p.position;
  d.pressPosition = p.pressPosition;
  d.delta = delta;
  d.pointerPress = p.press.Get();
  return d;
}

void EventRouter::Deliver(const PointerEvent& event, const UiSystem& ui) {
  auto it = presses_.find(event.pointerId);
  switch (event.action) {
    case PointerAction::Down: {
      // A second press without a release in between ends the first one.
      if (it != presses_.end()) Release(event.pointerId, it->second.position, ui, false);
      GameObject* hit = HitObject(ui, event.position);
      GameObject* down = HandlerObject<IPointerDownHandler>(hit);
      Press p;
      p.click = HandlerObject<IPointerClickHandler>(hit);
      // Without a press handler the click object stands in, so its OnPointerUp handlers still hear
      // of the release.
      p.press = down ? down : p.click.Get();
      p.drag = HandlerObject<IDragHandler>(hit);
      p.pressPosition = p.position = event.position;
      Press& stored = presses_[event.pointerId] = p;
      PointerEventData d = Data(event.pointerId, stored, {});
      Send<IPointerDownHandler>(down, "OnPointerDown",
                                [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
      break;
    }
    case PointerAction::Move:
      if (it != presses_.end()) Move(event.pointerId, it->second, event.position);
      break;
    case PointerAction::Up:
      if (it == presses_.end()) break;
      // Brings the drag to its final point first: a release at (30, 10) after a move to (20, 10)
      // sends a delta of (10, 0).
      if (!(it->second.position == event.position)) {
        Move(event.pointerId, it->second, event.position);
      }
      Release(event.pointerId, event.position, ui, true);
      break;
  }
}

void EventRouter::Move(int pointerId, Press& p, Vector2 position) {
  Vector2 delta = position - p.position;
  p.position = position;
  PointerEventData d = Data(pointerId, p, delta);
  Send<IDragHandler>(p.drag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventRouter::Release(int pointerId, Vector2 position, const UiSystem& ui, bool mayClick) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  // Copied and erased before any handler runs, so the pointer no longer counts as pressed during
  // the calls. `position` is taken by value because Deliver may pass the one stored in this very
  // entry.
  Press p = it->second;
  presses_.erase(it);
  p.position = position;
  PointerEventData d = Data(pointerId, p, {});
  Send<IPointerUpHandler>(p.press.Get(), "OnPointerUp",
                          [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  if (!mayClick || !p.click) return;
  // Looked up again after OnPointerUp, which may have changed what lies there. Handler objects are
  // compared, not the graphics hit, so pressing one child of a button and releasing on another
  // still clicks.
  GameObject* over = HandlerObject<IPointerClickHandler>(HitObject(ui, position));
  if (over && over == p.click.Get()) {
    Send<IPointerClickHandler>(over, "OnPointerClick",
                               [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
}

}  // namespace kl::engine
