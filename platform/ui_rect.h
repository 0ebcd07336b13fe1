#pragma once
// The interface's layout: canvases and the rectangles of the elements on them.
//
// A Canvas is a screen-space overlay: its world space is the screen, in pixels, with the origin
// at the bottom-left corner, +x right, +y up and the canvas plane at z = 0. Its elements are
// scene objects with a RectTransform each; an element's rectangle follows from its parent's
// rectangle by its anchors, pivot, anchored position and size delta, in canvas units (one unit
// is one pixel of the canvas's reference resolution, scaled to fit the screen).
//
// A RectTransform places its object: the transform's local x and y follow the anchored
// position. Moving the transform (SetPosition, a tween, re-parenting) moves the anchored
// position with it, so both always describe the same place. Files place elements by their
// anchored position and leave the transform's "position" out; an element whose transform was
// put somewhere before it first woke (an instance made at a position) keeps that place. The layout
// follows the screen size at every frame's input step and whenever a RectTransform is asked for its
// rectangle. Main thread.
#include <array>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace kl {

class Camera;
class Canvas;
namespace engine {
class UiSystem;
}

// An axis-aligned rectangle: its lower-left corner (x, y) and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  // Whether `p` lies inside or on the edge.
  bool Contains(Vector2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
  KL_TYPE(RectTransform)
 public:
  // Anchors: where the rectangle's corners hang in the parent's rectangle (0..1 of its size).
  // Equal anchors pin a point; different ones stretch the rectangle with the parent.
  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  // The point of the rectangle that the anchored position places (0..1 of its own size).
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  // The pivot's offset from the anchors' reference point, canvas units.
  Vector2 AnchoredPosition();
  void SetAnchoredPosition(Vector2 v);
  // The size beyond what the anchors span, canvas units (the whole size when anchors meet).
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);

  // The rectangle in the object's local space (canvas units, origin at the pivot).
  Rect LocalRect();
  // The four corners in world space (screen pixels): lower-left, upper-left, upper-right,
  // lower-right.
  std::array<Vector3, 4> WorldCorners();
  // The screen area the rectangle covers (the bounds of its corners), pixels.
  Rect ScreenRect();

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<RectTransform>& t);

 private:
  friend class Canvas;
  friend class engine::UiSystem;

  RectTransform* ParentRect() const;
  Canvas* DrivingCanvas() const;
  Vector2 Size() const;
  // Brings this object's transform and the anchored position into agreement, after its
  // parents; `parentsDone` skips the parents (the layout pass goes top down).
  void Sync(bool parentsDone = false);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  bool placed_ = false;  // the transform has been placed at least once
  Vector2 placedAt_;     // the local x, y the last placement wrote
};

// A screen-space overlay canvas: the root of an interface tree. A canvas inside another canvas
// is laid out and drawn as an ordinary element of the outer one.
class Canvas : public Component {
  KL_TYPE(Canvas)
 public:
  int sortingOrder = 0;  ///< canvases with a higher order are drawn on top and take the pointer
  ///< The screen size, pixels, the layout is authored for: the canvas scales uniformly so
  ///< that this area fits the screen; (0, 0) keeps one canvas unit per pixel.
  Vector2 referenceResolution{1280, 720};

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // Whether no canvas encloses this one.
  bool IsRootCanvas() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<Canvas>& t);

 private:
  friend class RectTransform;
  // Places a root canvas's object over the whole screen (its own RectTransform follows).
  void Fit(RectTransform& rect);
};

namespace RectTransformUtility {
// Where the screen point meets the plane of `rect`, in world space (for an overlay canvas the
// camera is nullptr and the screen is the plane). Returns false, leaving `worldPoint` as it
// was, when the plane is edge-on to the screen. Main thread.
bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint, Camera* camera,
                                        Vector3& worldPoint);
// The same point in `rect`'s local space (canvas units from its pivot); false as above.
bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, Camera* camera,
                                        Vector2& localPoint);
// Whether the screen point falls inside `rect`'s rectangle (false when edge-on).
bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint,
                                  Camera* camera = nullptr);
}  // namespace RectTransformUtility

}  // namespace kl
