/*
 * Works out which part of an image shows, as a polygon in the rectangle's local coordinates.
 * VisibleOutline takes the full rectangle for a simple image; otherwise the fill amount cuts it to
 * a bar or to a fan built by ClockwiseSweep. An empty list means there is nothing to draw.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui_graphic.h"

namespace kl {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

void Graphic::Describe(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

const std::shared_ptr<Sprite>& Image::ActiveSprite() const {
  return overrideSprite ? overrideSprite : sprite;
}

// Clamped on reading too, because Describe exposes the field itself and a loaded value does not
// pass through SetFillAmount.
float Image::FillAmount() const {
  return Clamp01(fillAmount_);
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = Clamp01(amount);
}

namespace {

// The points of a radial sweep of `degrees` clockwise from the top of `r`, centre first.
std::vector<Vector2> ClockwiseSweep(const Rect& r, float degrees) {
  const Vector2 c = r.Center();
  const float hw = r.width / 2, hh = r.height / 2;
  // The point where a ray from the centre meets the edge; 0 degrees is straight up. The nearer of
  // the two sides limits the reach, and a ray parallel to a side gets infinity for it instead of a
  // division by zero.
  auto boundary = [&](float deg) {
    Vector2 d{std::sin(deg * kDeg2Rad), std::cos(deg * kDeg2Rad)};
    float reach = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : INFINITY,
                           std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : INFINITY);
    return c + d * reach;
  };
  // The corners' angles, clockwise from the top: upper-right, lower-right, lower-left,
  // upper-left.
  const float corner = std::atan2(hw, hh) * kRad2Deg;
  const float corners[] = {corner, 180 - corner, 180 + corner, 360 - corner};
  const Vector2 cornerPoints[] = {
      {c.x + hw, c.y + hh}, {c.x + hw, c.y - hh}, {c.x - hw, c.y - hh}, {c.x - hw, c.y + hh}};
  std::vector<Vector2> out{c, boundary(0)};
  for (int i = 0; i < 4; ++i) {
    // Strictly less, so a sweep ending on a corner gets that point once, from boundary. On a
    // square, 90 degrees gives the centre, top middle, upper-right corner and right middle.
    if (corners[i] < degrees) out.push_back(cornerPoints[i]);
  }
  out.push_back(boundary(degrees));
  return out;
}

}  // namespace

std::vector<Vector2> Image::VisibleOutline() {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  const Rect r = rt->LocalRect();
  const Vector2 lo = r.Min(), hi = r.Max();
  if (imageType == ImageType::Simple) return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  const float f = FillAmount();
  if (f <= 0) return {};
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      float x = lo.x + r.width * f;
      return {lo, {x, lo.y}, {x, hi.y}, {lo.x, hi.y}};
    }
    case FillMethod::Vertical: {
      float y = lo.y + r.height * f;
      return {lo, {hi.x, lo.y}, {hi.x, y}, {lo.x, y}};
    }
    case FillMethod::Radial360: {
      std::vector<Vector2> fan = ClockwiseSweep(r, 360 * f);
      // Mirroring left to right turns the sweep counter-clockwise, and reverses the winding of the
      // points with it.
      if (!fillClockwise) {
        const float cx = r.Center().x;
        for (Vector2& p : fan)
          p.x = 2 * cx - p.x;
      }
      return fan;
    }
  }
  return {};
}

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Field("overrideSprite", &Image::overrideSprite)
      .Field("imageType", &Image::imageType)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillClockwise", &Image::fillClockwise);
}

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment);
}

KL_REGISTER(Image);
KL_REGISTER(Text);

}  // namespace kl
