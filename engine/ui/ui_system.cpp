/*
 * Keeps one world's canvases laid out and decides the order in which their graphics are visited
 * and hit. Changes to rectangles, canvases or parents merely raise a flag; ReadInput later weighs
 * that flag, the queued pointer events and the screen and canvas sizes, runs at most one layout
 * pass, and then delivers the events. ForEachGraphic and Raycast share one walk over the canvases,
 * so the two cannot disagree about what lies on top. Labels are stamped with a frame number and
 * count as gone once that number has moved on.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/system_registry.h"
#include "engine/input/pointer_input.h"
#include "platform/app.h"
#include "platform/time.h"

namespace kl::engine {

namespace {

// Sibling positions from the scene's roots down to `object`: the order objects are drawn in.
std::vector<size_t> HierarchyKey(const GameObject& object, const std::vector<GameObject*>& roots) {
  // Built leaf first and reversed at the end, so comparing two keys compares the outermost
  // ancestors first. The second child of the first root gets {0, 1} and its own first child {0, 1,
  // 0}, which sorts after its parent because a prefix is smaller.
  std::vector<size_t> key;
  const Transform* t = &object.transform();
  for (; t->Parent(); t = t->Parent()) {
    const auto& siblings = t->Parent()->Children();
    key.push_back(
        static_cast<size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
  }
  // The loop stops at the transform without a parent, whose position has to come from the root
  // list instead.
  key.push_back(
      static_cast<size_t>(std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

void VisitGraphics(GameObject& object, const std::function<void(Graphic&)>& visit) {
  for (const auto& c : object.Components()) {
    // A disabled graphic is skipped but its children are still visited, whereas an inactive child
    // cuts off its whole subtree.
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled()) visit(*g);
  }
  for (Transform* child : object.transform().Children()) {
    if (child->gameObject().ActiveSelf()) VisitGraphics(child->gameObject(), visit);
  }
}

// Whether `t` is a canvas or lies below one.
bool InsideCanvas(const Transform& t) {
  for (const Transform* p = &t; p; p = p->Parent()) {
    if (p->gameObject().GetComponent<Canvas>()) return true;
  }
  return false;
}

void LayoutTree(GameObject& object) {
  for (Transform* child : object.transform().Children()) {
    GameObject& g = child->gameObject();
    if (!g.ActiveSelf()) continue;
    // The element is placed before the descent because its children are placed relative to it. An
    // object without a RectTransform is passed over, yet its children are still laid out.
    if (auto* rect = g.GetComponent<RectTransform>()) UiSystem::Place(*rect);
    LayoutTree(g);
  }
}

}  // namespace

UiSystem& UiSystem::Get() {
  return *World::Current().GetSystem<UiSystem>();
}

void UiSystem::Place(RectTransform& rect) {
  rect.Sync(true);
}

void UiSystem::LayoutChanged() {
  World* world = World::CurrentOrNull();
  if (UiSystem* ui = world ? world->GetSystem<UiSystem>() : nullptr) ui->layoutChanged_ = true;
}

UiSystem::LayoutInputs UiSystem::CurrentInputs() const {
  LayoutInputs in;
  in.screenWidth = Application::ScreenWidth();
  in.screenHeight = Application::ScreenHeight();
  // Registered canvases count even while disabled, and in list order, so a different order also
  // reads as a change.
  for (const Canvas* c : canvases_)
    in.resolutions.push_back(c->referenceResolution);
  return in;
}

void UiSystem::AddCanvas(Canvas* canvas) {
  // Registering twice keeps one entry, so a canvas is not walked twice. The list holds raw
  // pointers: a canvas must be removed before it is destroyed.
  layoutChanged_ = true;
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
    canvases_.push_back(canvas);
  }
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  layoutChanged_ = true;
  std::erase(canvases_, canvas);
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  const std::vector<GameObject*> roots = World::Current().Roots();
  struct Keyed {
    Canvas* canvas;
    std::vector<size_t> key;
  };
  std::vector<Keyed> keyed;
  for (Canvas* c : canvases_) {
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) {
      keyed.push_back({c, HierarchyKey(c->gameObject(), roots)});
    }
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    // Hierarchy breaks ties only: orders 1, 0, 0 with keys {0}, {2}, {1} come out as {1}, {2},
    // {0}.
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    }
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  for (const Keyed& k : keyed)
    out.push_back(k.canvas);
  return out;
}

void UiSystem::ForEachGraphic(const std::function<void(Graphic&)>& visit) const {
  for (Canvas* c : CanvasesInDrawOrder())
    VisitGraphics(c->gameObject(), visit);
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) const {
  Graphic* top = nullptr;
  // The walk goes from bottom to top without stopping, and each later hit replaces the earlier
  // one.
  ForEachGraphic([&](Graphic& g) {
    if (!g.raycastTarget) return;
    RectTransform* rect = g.rectTransform();
    if (rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint)) top = &g;
  });
  return top;
}

void UiSystem::Layout() {
  // Cleared before the pass, so a change reported while elements are being placed is kept for the
  // next ReadInput.
  layoutChanged_ = false;
  laidOutFor_ = CurrentInputs();
  ++layouts_;
  for (Canvas* c : CanvasesInDrawOrder()) {
    if (auto* rect = c->GetComponent<RectTransform>()) rect->Sync();
    LayoutTree(c->gameObject());
  }
}

void UiSystem::AddLabel(GuiLabel label) {
  int frame = Time::FrameCount();
  // The first label of a new frame drops those of the old one.
  if (labelsFrame_ != frame) {
    labels_.clear();
    labelsFrame_ = frame;
  }
  labels_.push_back(std::move(label));
}

const std::vector<GuiLabel>& UiSystem::Labels() const {
  static const std::vector<GuiLabel> kNone;
  return labelsFrame_ == Time::FrameCount() ? labels_ : kNone;
}

void UiSystem::ReadInput() {
  std::vector<PointerEvent> events = PointerInput::TakeQueued();
  // Queued events force a pass even with the flag down, so their hit tests meet up-to-date
  // rectangles.
  if (layoutChanged_ || !events.empty() || !(CurrentInputs() == laidOutFor_)) Layout();
  for (const PointerEvent& e : events)
    router_.Deliver(e, *this);
}

void UiSystem::ParentChanged(Transform& child, Transform* from) {
  // A move out of a canvas shows only in the old parent, so both ends are tested.
  if (InsideCanvas(child) || (from && InsideCanvas(*from))) layoutChanged_ = true;
}

void UiSystem::HeldFrame(double) {
  PointerInput::TakeWhileHeld();
  labels_.clear();
  labelsFrame_ = Time::FrameCount();
}

KL_SYSTEM(UiSystem);

}  // namespace kl::engine
