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

  // Immediate-mode labels drawn this frame (GUI::Label).
  void AddLabel(GuiLabel label);
  const std::vector<GuiLabel>& Labels() const;

  // Step 3 of the frame: the layout, then the queued pointer events.
  void ReadInput() override;

  // Places one element whose parents are placed already (the layout goes top down).
  static void Place(RectTransform& rect);

 private:
  std::vector<Canvas*> canvases_;
  EventRouter router_;
  std::vector<GuiLabel> labels_;
  int labelsFrame_ = -1;
};

}  // namespace kl::engine
