#pragma once
// The interface of one world: its canvases, the layout, the order in which elements are drawn
// and take the pointer, pointer routing and the frame's immediate-mode labels.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/event_router.h"
#include "platform/ui.h"

namespace kl::engine {

struct GuiLabel {
  Rect rect;  // screen pixels from the top-left corner, +y down
  std::string text;
  GUIStyle style;
};

class UiSystem final : public System {
 public:
  // The system of the current world.
  static UiSystem& Get();

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Enabled root canvases on active objects, first drawn first: by sorting order, then in
  // hierarchy order.
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  // Enabled graphics on active objects of those canvases, first drawn first (a parent before
  // its children, earlier siblings before later ones).
  void ForEachGraphic(const std::function<void(Graphic&)>& visit) const;
  // The topmost raycast target whose rectangle holds the screen point, or nullptr.
  Graphic* Raycast(Vector2 screenPoint) const;
  // Places every element of the active canvases (the screen size may have changed).
  void Layout();
  // Something the layout depends on changed: a rectangle's anchors, pivot, position or size, or
  // an element or canvas joined or left. The next frame lays out again. Safe without a world.
  static void LayoutChanged();
  // Layout passes run so far (each one places every element).
  int Layouts() const { return layouts_; }

  // Immediate-mode labels drawn this frame (GUI::Label).
  void AddLabel(GuiLabel label);
  const std::vector<GuiLabel>& Labels() const;

  // Step 3 of the frame: the layout, when something it depends on changed or pointer events are
  // queued, then those events.
  void ReadInput() override;
  // A held frame: its pointer events go to what holds the game (PointerInput::HeldEvents), and
  // its labels are only those drawn in it.
  void HeldFrame(double seconds) override;
  // A re-parenting into, out of or within a canvas lays out again; one elsewhere in the world
  // (a weapon taken in hand, an effect put on a fighter) places nothing.
  void ParentChanged(Transform& child, Transform* from) override;

  // Places one element whose parents are placed already (the layout goes top down).
  static void Place(RectTransform& rect);

 private:
  std::vector<Canvas*> canvases_;
  EventRouter router_;
  // What the last layout was made for: the screen and every canvas's reference resolution.
  struct LayoutInputs {
    int screenWidth = -1, screenHeight = -1;
    std::vector<Vector2> resolutions;
    bool operator==(const LayoutInputs&) const = default;
  };
  LayoutInputs CurrentInputs() const;

  std::vector<GuiLabel> labels_;
  int labelsFrame_ = -1;
  bool layoutChanged_ = true;
  LayoutInputs laidOutFor_;
  int layouts_ = 0;
};

}  // namespace kl::engine
