#pragma once
// What the interface draws: images (pictures, plain rectangles, fill bars and radial
// cooldowns) and text labels. Each is a component on an object with a RectTransform and covers
// its rectangle; graphics that are raycast targets also take the pointer (ui_events.h).
// Main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/picture.h"
#include "platform/reflect.h"
#include "platform/ui_rect.h"

namespace kl {

class Graphic : public Component {
  KL_TYPE(Graphic)
 public:
  Color color = Color::White();  ///< tint; alpha 0..1
  bool raycastTarget = true;     ///< takes the pointer, and hides what lies under it from it

  // The RectTransform of this object, or nullptr.
  RectTransform* rectTransform() const;

  static void Describe(TypeBuilder<Graphic>& t);
};

enum class ImageType : int32_t { Simple, Filled };
KL_ENUM(ImageType, Simple, Filled)

// How a Filled image shows its fill amount: from the left edge, from the bottom edge, or as a
// sweep around the centre starting at the top.
enum class FillMethod : int32_t { Horizontal, Vertical, Radial360 };
KL_ENUM(FillMethod, Horizontal, Vertical, Radial360)

class Image : public Graphic {
  KL_TYPE_DERIVED(Image, Graphic)
 public:
  std::shared_ptr<Sprite> sprite;          ///< the picture; none draws a plain rectangle
  std::shared_ptr<Sprite> overrideSprite;  ///< shown instead of `sprite` while set
  // Simple or Filled ("imageType" in files, where "type" names the component).
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillClockwise = true;  ///< direction of a radial sweep

  // The picture shown: `overrideSprite` when set, else `sprite` (may be empty).
  const std::shared_ptr<Sprite>& ActiveSprite() const;
  // The shown part of a Filled image, 0..1 (stored values outside are read clamped).
  float FillAmount() const;
  void SetFillAmount(float amount);
  // The visible part of the rectangle as a polygon in local coordinates (canvas units from the
  // pivot), its points in order around it. A radial fill's polygon starts at the centre and is
  // a fan around that first point. Empty when nothing is visible.
  std::vector<Vector2> VisibleOutline();

  static void Describe(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1;
};

enum class TextAnchor : int32_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
KL_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight)

class Text : public Graphic {
  KL_TYPE_DERIVED(Text, Graphic)
 public:
  std::string text;
  int fontSize = 14;  ///< canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;

  static void Describe(TypeBuilder<Text>& t);
};

}  // namespace kl
