#pragma once
// Pointer events of the user interface: what a mouse button or a finger does on an element.
//
// A press goes to the topmost raycast target under the pointer (canvas sort order first, then
// hierarchy order: later siblings are on top), or, when that element has no handler of the
// kind, to its nearest ancestor that has one; every enabled component of that object that
// implements the handler gets the event. Drags and the release go to the objects that took the
// press; a click is a release over the same element that took the press. Events are queued
// between frames and delivered at the frame's input step, before Update (main thread).
#include "platform/math.h"

namespace kl {

class Camera;
class GameObject;

// The mouse is pointer -1; touches are 0, 1, ... (the source numbers its fingers).
constexpr int kMousePointerId = -1;

struct PointerEventData {
  int pointerId = kMousePointerId;
  Vector2 position;       ///< screen pixels, origin at the bottom-left corner, +y up
  Vector2 pressPosition;  ///< where this pointer went down
  Vector2 delta;          ///< movement since this pointer's previous event, pixels
  // The camera that saw the press: nullptr for screen-space overlay canvases, whose plane is
  // the screen itself.
  Camera* pressEventCamera = nullptr;
  // The object that took the press (nullptr when nothing did); valid during the call only.
  GameObject* pointerPress = nullptr;
};

// Handler interfaces that components implement; each call runs at the frame's input step.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  // The pointer moved while pressed; called for every move between its press and release.
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  // The pointer that pressed this element was released, wherever it is now.
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  // The pointer was pressed and released over this element.
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace kl
