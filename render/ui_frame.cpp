/*
 * Flattens the interface into one vertex list cut into batches. Build visits the scene's graphics,
 * then the immediate-mode labels. Images and boxes go through Polygon, glyph quads go straight to
 * Triangle, and Triangle alone appends vertices, so the packet keeps drawing order. The helpers
 * write through out_, which is set only while Build runs, so they can't be called outside it.
 * glyphs_, outline_ and polygon_ are scratch storage, refilled by each use to save allocations.
 */
#include "render/ui_frame.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_system.h"

namespace kl::render {

// Sprites are compared by pointer, so a sprite drawn twice gets one entry and one index. One with
// too few bytes counts as having no picture: 2 x 2 needs 16 bytes, and with 15 the image is drawn
// in plain colour.
int UiFrame::PictureOf(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
      sprite->pixels.size() < static_cast<size_t>(sprite->width) * sprite->height * 4)
    return UiPacket::kPlain;
  std::vector<std::shared_ptr<Sprite>>& sprites = out_->sprites;
  auto it = std::find(sprites.begin(), sprites.end(), sprite);
  if (it == sprites.end()) it = sprites.insert(sprites.end(), sprite);
  return static_cast<int>(it - sprites.begin());
}

void UiFrame::Triangle(int picture, bool blended, const UiPacket::Vertex& a,
                       const UiPacket::Vertex& b, const UiPacket::Vertex& c) {
  std::vector<UiPacket::Batch>& batches = out_->batches;
  std::vector<UiPacket::Vertex>& vertices = out_->vertices;
  // Only the last batch may grow, since joining an earlier one would change what lies on top.
  // Single triangles with pictures 0, kFont, 0 make three batches, starting at vertices 0, 3 and
  // 6.
  if (batches.empty() || batches.back().picture != picture || batches.back().blended != blended)
    batches.push_back({picture, blended, static_cast<int>(vertices.size()), 0});
  vertices.insert(vertices.end(), {a, b, c});
  batches.back().count += 3;
}

namespace {

// Whether the polygon `outline` (drawn as a fan from its first corner) fills the rectangle of its
// bounds, and that rectangle holds the screen of `width` x `height`.
bool FillsScreen(const std::vector<UiPacket::Vertex>& outline, float width, float height) {
  if (outline.size() != 4) return false;
  auto [left, right] = std::minmax({outline[0].x, outline[1].x, outline[2].x, outline[3].x});
  auto [bottom, top] = std::minmax({outline[0].y, outline[1].y, outline[2].y, outline[3].y});
  // The bounds may overhang the screen; they only have to contain it.
  if (left > 0 || bottom > 0 || right < width || top < height) return false;
  // Corners of the bounds whose fan's two triangles add up to its area: the bounds themselves.
  auto area = [&](int a, int b, int c) {
    const UiPacket::Vertex &p = outline[static_cast<size_t>(a)],
                           &q = outline[static_cast<size_t>(b)],
                           &r = outline[static_cast<size_t>(c)];
    return std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
  };
  for (const UiPacket::Vertex& v : outline)
    if ((v.x != left && v.x != right) || (v.y != bottom && v.y != top)) return false;
  // Catches repeated corners, which pass the loop above: for a 4 x 2 rectangle one triangle is
  // then empty and the sum is at most 4, not 8.
  return area(0, 1, 2) + area(0, 2, 3) == (right - left) * (top - bottom);
}

}  // namespace

void UiFrame::Polygon(int picture, bool blended, const std::vector<UiPacket::Vertex>& corners) {
  if (!blended && FillsScreen(corners, width_, height_)) {
    // What was drawn so far lies under this.
    out_->vertices.clear();
    out_->batches.clear();
    // No index held by the caller goes stale here: an unblended polygon has picture kPlain, as
    // DrawImage blends whatever has a sprite and DrawBox uses none.
    out_->sprites.clear();
    out_->coversScreen = true;
  }
  // Four corners give triangles 0 1 2 and 0 2 3; fewer than three give none. Writing i + 1 <
  // size() rather than i < size() - 1 keeps an empty list from wrapping around.
  for (size_t i = 1; i + 1 < corners.size(); ++i)
    Triangle(picture, blended, corners[0], corners[i], corners[i + 1]);
}

void UiFrame::DrawImage(Image& image) {
  RectTransform* rect = image.rectTransform();
  if (!rect) return;
  Rect local = rect->LocalRect();
  // The vertex lambda divides by both sizes.
  if (local.width <= 0 || local.height <= 0) return;
  auto corners = rect->WorldCorners();  // lower-left, upper-left, upper-right, lower-right
  int picture = PictureOf(image.ActiveSprite());
  Color c = image.color;
  outline_ = image.VisibleOutline();
  if (outline_.size() < 3) return;
  // A picture may be translucent anywhere; plain colour only by its alpha.
  bool blended = picture != UiPacket::kPlain || c.a < 1;
  // Places a local point by its fractions along the rectangle's two edges from the lower-left
  // corner, so a rotated rectangle works too. With local.x -50 and width 100, x = 0 gives u = 0.5.
  // The texture coordinate is 1 - v because the sprite's first pixel row belongs at the top.
  auto vertex = [&](Vector2 p) {
    float u = (p.x - local.x) / local.width, v = (p.y - local.y) / local.height;
    Vector3 s = corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * v;
    return UiPacket::Vertex{s.x, s.y, u, 1 - v, c.r, c.g, c.b, c.a};
  };
  polygon_.clear();
  for (Vector2 p : outline_)
    polygon_.push_back(vertex(p));
  Polygon(picture, blended, polygon_);
}

void UiFrame::DrawText(std::string_view text, Rect rect, float pixels, TextAnchor anchor,
                       Color color) {
  if (text.empty() || pixels <= 0) return;
  // Relies on the anchor values running row by row, three to a row: 5 gives column 2, row 1, the
  // middle right.
  int a = static_cast<int>(anchor);
  int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  // A trailing newline counts as one more, empty line, which shifts middle and lower text up.
  int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  float lineHeight = font_.LineHeight(pixels);
  // For a rectangle 100 high and two lines of 20, top below becomes 0, 30 or 60. A block taller
  // than the rectangle gets a negative top when centred, so it sticks out equally at both ends.
  float blockHeight = lineHeight * static_cast<float>(lines);
  // Rows from the rectangle's top, in pixels down from it.
  float top = row == 0 ? 0 : row == 1 ? (rect.height - blockHeight) / 2 : rect.height - blockHeight;
  float rectTop = rect.y + rect.height;
  size_t start = 0;
  for (int line = 0; line < lines; ++line) {
    size_t end = text.find('\n', start);
    std::string_view one =
        text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
    float width = font_.LineWidth(one, pixels);
    float left = column == 0 ? 0 : column == 1 ? (rect.width - width) / 2 : rect.width - width;
    glyphs_.clear();
    font_.Layout(one, pixels, {0, 0}, glyphs_);
    float lineTop = top + lineHeight * static_cast<float>(line);
    for (const GlyphQuad& g : glyphs_) {
      float x0 = rect.x + left + g.min.x, x1 = rect.x + left + g.max.x;
      // Glyph boxes measure y downwards from the line's top while the screen's y runs upwards,
      // hence the subtraction; y0 is the upper edge.
      float y0 = rectTop - lineTop - g.min.y, y1 = rectTop - lineTop - g.max.y;
      UiPacket::Vertex tl{x0, y0, g.uvMin.x, g.uvMin.y, color.r, color.g, color.b, color.a};
      UiPacket::Vertex tr{x1, y0, g.uvMax.x, g.uvMin.y, color.r, color.g, color.b, color.a};
      UiPacket::Vertex br{x1, y1, g.uvMax.x, g.uvMax.y, color.r, color.g, color.b, color.a};
      UiPacket::Vertex bl{x0, y1, g.uvMin.x, g.uvMax.y, color.r, color.g, color.b, color.a};
      Triangle(UiPacket::kFont, true, tl, tr, br);
      Triangle(UiPacket::kFont, true, tl, br, bl);
    }
    // After the last line end is npos and this wraps to 0, but the loop stops there because lines
    // is the newline count plus one.
    start = end + 1;
  }
}

void UiFrame::DrawBox(Rect rect, Color c) {
  // A label with a fully transparent background adds no vertices.
  if (c.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
  auto corner = [&](float x, float y) { return UiPacket::Vertex{x, y, 0, 0, c.r, c.g, c.b, c.a}; };
  const float x0 = rect.x, x1 = rect.x + rect.width, y0 = rect.y, y1 = rect.y + rect.height;
  polygon_.assign({corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y1)});
  Polygon(UiPacket::kPlain, c.a < 1, polygon_);
}

void UiFrame::Build(int width, int height, UiPacket& out) {
  out_ = &out;
  width_ = static_cast<float>(width);
  height_ = static_cast<float>(height);
  out.vertices.clear();
  out.batches.clear();
  out.sprites.clear();
  // Polygon only ever sets this to true, so a reused packet has to be reset here.
  out.coversScreen = false;
  engine::UiSystem& ui = engine::UiSystem::Get();
  ui.ForEachGraphic([&](Graphic& g) {
    if (auto* image = dynamic_cast<Image*>(&g)) {
      DrawImage(*image);
    } else if (auto* text = dynamic_cast<Text*>(&g)) {
      RectTransform* rect = text->rectTransform();
      // Leaves the lambda only: this text is skipped and the walk goes on.
      if (!rect) return;
      Rect screen = rect->ScreenRect();
      Rect local = rect->LocalRect();
      // Font size follows the rectangle's scaling on screen: local width 200 shown 300 wide turns
      // size 20 into 30 pixels.
      float scale = local.width > 0 ? screen.width / local.width : 1;
      DrawText(text->text, screen, static_cast<float>(text->fontSize) * scale, text->alignment,
               text->color);
    }
  });
  for (const engine::GuiLabel& label : ui.Labels()) {
    // Label rectangles measure y down from the top of the screen. At height 600, a label at y 10
    // and 20 high gets its lower edge at 570.
    Rect r = {label.rect.x, static_cast<float>(height) - label.rect.y - label.rect.height,
              label.rect.width, label.rect.height};
    DrawBox(r, label.style.background);
    DrawText(label.text, r, static_cast<float>(label.style.fontSize), label.style.alignment,
             label.style.color);
  }
  out_ = nullptr;
}

}  // namespace kl::render
