/*
 * Lays out interface rectangles and converts screen points to their coordinates. Sync is the
 * centre: it updates the parents first, then either lets a root canvas fit itself to the screen or
 * writes the transform's local position from the anchors. Setters sync before and after changing a
 * field, and readers such as LocalRect sync first, so the layout is brought up to date on demand.
 * Sizes are not stored but worked out up the parent chain at each call.
 */
#include "engine/ui/ui_system.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/ui_rect.h"

namespace kl {

namespace {
// The plane of `rect` is hit by the screen point's line of sight (along +z for an overlay).
constexpr float kEdgeOn = 1e-6f;

Vector2 Times(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* RectTransform::ParentRect() const {
  Transform* p = transform().Parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Only a root canvas takes its size and place from the screen; a nested one is laid out by its
// anchors like other rectangles.
Canvas* RectTransform::DrivingCanvas() const {
  Canvas* c = GetComponent<Canvas>();
  return c && c->IsRootCanvas() ? c : nullptr;
}

Vector2 RectTransform::Size() const {
  if (Canvas* c = DrivingCanvas()) {
    // In canvas units: a screen 1920 pixels wide at a scale of 1.5 is 1280 wide.
    float s = c->ScaleFactor();
    return {static_cast<float>(Application::ScreenWidth()) / s,
            static_cast<float>(Application::ScreenHeight()) / s};
  }
  RectTransform* parent = ParentRect();
  Vector2 ps = parent ? parent->Size() : Vector2();
  // Anchors at 0 and 1 in a parent 200 wide with a delta of -20 give 180. With equal anchors, or
  // no parent rectangle, the delta is the size itself.
  return Times(anchorMax_ - anchorMin_, ps) + sizeDelta_;
}

// Passing true skips the walk up the parents, which is right only straight after a plain Sync.
void RectTransform::Sync(bool parentsDone) {
  RectTransform* parent = ParentRect();
  if (parent && !parentsDone) parent->Sync();
  if (Canvas* c = DrivingCanvas()) {
    c->Fit(*this);
    return;
  }
  // The anchors' reference point, relative to the parent's pivot: the anchor rectangle's point
  // at this rectangle's pivot.
  Vector2 ref;
  if (parent) {
    Vector2 ps = parent->Size();
    // In a parent 200 wide with its pivot at 0.5, anchors both at 1 give ref.x = (1 - 0.5) * 200 =
    // 100.
    Vector2 anchorPoint = anchorMin_ + Times(anchorMax_ - anchorMin_, pivot_);
    ref = Times(anchorPoint - parent->pivot_, ps);
  }
  Vector3 local = transform().LocalPosition();
  // Something moved the transform since it was placed (or, before the first placement, put it
  // somewhere: an instance made at a position): the anchored position follows it.
  Vector2 before = placed_ ? placedAt_ : Vector2();
  // placedAt_ holds the position written last, so a difference means other code moved the
  // transform. A resized parent changes only ref; the anchored position is then kept and the
  // rectangle moves with its anchors.
  if (local.x != before.x || local.y != before.y) {
    anchoredPosition_ = Vector2(local.x, local.y) - ref;
  }
  local.x = ref.x + anchoredPosition_.x;
  local.y = ref.y + anchoredPosition_.y;
  transform().SetLocalPosition(local);
  placedAt_ = {local.x, local.y};
  placed_ = true;
}

void RectTransform::SetAnchorMin(Vector2 v) {
  // Takes in any outside move while the old anchors still apply; measured after the change, that
  // move would be turned into a wrong anchored position. The other setters follow the same order.
  Sync();
  anchorMin_ = v;
  Sync(true);
  engine::UiSystem::LayoutChanged();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  Sync();
  anchorMax_ = v;
  Sync(true);
  engine::UiSystem::LayoutChanged();
}

void RectTransform::SetPivot(Vector2 v) {
  Sync();
  pivot_ = v;
  Sync(true);
  engine::UiSystem::LayoutChanged();
}

Vector2 RectTransform::AnchoredPosition() {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Sync();
  anchoredPosition_ = v;
  Sync(true);
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Sync();
  sizeDelta_ = v;
  Sync(true);
  engine::UiSystem::LayoutChanged();
}

Rect RectTransform::LocalRect() {
  Sync();
  Vector2 size = Size();
  // The local origin is the pivot: a 100 x 40 rectangle with a centred pivot starts at (-50, -20).
  Vector2 min = Times(-pivot_, size);
  return {min.x, min.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::WorldCorners() {
  Rect r = LocalRect();
  const Transform& t = transform();
  // The order is minimum corner, then maximum y, the opposite corner, and maximum x.
  return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0}),
          t.TransformPoint({r.x + r.width, r.y, 0})};
}

// The upright box around the four corners, so it is larger than the rectangle itself when that is
// rotated.
Rect RectTransform::ScreenRect() {
  std::array<Vector3, 4> c = WorldCorners();
  Vector2 min{c[0].x, c[0].y};
  Vector2 max = min;
  for (const Vector3& p : c) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

void RectTransform::OnEnable() {
  Sync();
  engine::UiSystem::LayoutChanged();
}

void RectTransform::OnDisable() {
  engine::UiSystem::LayoutChanged();
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);
}

KL_REGISTER(RectTransform);

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect,
                                                              Vector2 screenPoint, Camera* camera,
                                                              Vector3& worldPoint) {
  // Overlay canvases lie in the screen, so no camera is needed to look at them.
  (void)camera;
  rect.LocalRect();  // brings the layout up to date
  const Transform& t = rect.transform();
  Vector3 normal = t.Forward();
  const Vector3 sight = Vector3::Forward();
  float facing = Vector3::Dot(normal, sight);
  // A plane seen edge-on has no single meeting point, and dividing by `facing` would blow up;
  // worldPoint is left unchanged.
  if (std::fabs(facing) < kEdgeOn) return false;
  Vector3 origin{screenPoint.x, screenPoint.y, 0};
  // Solves for the distance along the sight line at which the point satisfies the plane's equation
  // through the transform's position.
  float along = Vector3::Dot(normal, t.Position() - origin) / facing;
  worldPoint = origin + sight * along;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect,
                                                              Vector2 screenPoint, Camera* camera,
                                                              Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  // Undoes rotation and scale, so a turned rectangle is tested along its own axes.
  Vector3 local = rect.transform().InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint,
                                                        Camera* camera) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
         rect.LocalRect().Contains(local);
}

}  // namespace kl
