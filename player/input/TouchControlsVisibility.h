#pragma once
// Keeps the on-screen joystick and buttons out of the way: they vanish while the player plays
// with keys or a pad and come back at the next touch or mouse press (`SetHidden`); while
// shown, a control under which a fighter or a small prop of the street is seen fades to
// `coveredAlpha` of its opacity, so nothing on the street is hidden behind it. Only opacity
// changes: a hidden control still takes the keyboard binding's presses. A special move's button
// is there only while its ability is owned (a locked ability cannot be used in a level). The
// component sits on the controls' screen object; each direct child is one control. After animation,
// each frame.
#include <optional>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/ui_graphic.h"

class TouchControlsVisibility : public kl::Component {
  KL_TYPE(TouchControlsVisibility)

  float coveredAlpha = 0.15f;  ///< share of a control's opacity kept over a fighter or prop
  float propSize = 1.5f;       ///< largest extent of a shape that counts as a prop, units

  bool hidden = false;  ///< the player last used keys or a pad

  // Which controls cover something is looked up every this many frames: a fade a tenth of a
  // second late reads the same, and looking at every fighter and prop is a share of a frame.
  static constexpr int kFramesPerLook = 6;

  // Hides (true) or shows the on-screen controls of every such component, also of screens not
  // shown now.
  static void SetHidden(bool hide);

  // The special moves' buttons: shown for the owned abilities only.
  void OnEnable() override;
  void LateUpdate() override;

  static void Describe(kl::TypeBuilder<TouchControlsVisibility>& t) {
    t.Field("hidden", &TouchControlsVisibility::hidden)
        .Field("coveredAlpha", &TouchControlsVisibility::coveredAlpha)
        .Field("propSize", &TouchControlsVisibility::propSize);
  }

 private:
  struct Look {
    kl::Ref<kl::Graphic> graphic;
    float alpha;  // as authored
  };
  struct Control {
    kl::Ref<kl::RectTransform> rect;
    std::vector<Look> looks;
    bool covered = false;        // a fighter or prop was seen under it at the last look
    std::optional<float> shown;  // the share of their opacity its looks were given last
  };
  void Collect();
  void LookUnderControls();
  // Screen points (pixels, +y up) of the fighters and props the main camera sees.
  std::vector<kl::Vector2> StreetPoints() const;

  std::vector<Control> controls_;
  bool collected_ = false;
  int nextLook_ = 0;  // frame of the next look under the controls
};
