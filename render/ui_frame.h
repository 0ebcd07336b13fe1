#pragma once
// What the interface pass draws in one frame, worked out on the CPU: the canvases in draw order
// with their images (colour, pictures, fill amounts) and text, then the frame's immediate-mode
// labels, as batched triangles in screen pixels. Reads the scene only, needs no OpenGL; game
// thread, in the frame's drawing step.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/picture.h"
#include "platform/ui.h"
#include "render/font.h"

namespace kl::render {

// One frame of the interface as the interface pass draws it; it reads nothing else of the scene.
struct UiPacket {
  // In screen pixels from the lower left. The three corners of a triangle have one colour: the
  // pass takes it from one of them instead of blending it across.
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  // `count` vertices from `first`, drawn with the picture sprites[picture], with the font's
  // atlas when `picture` is kFont, or in their plain colour when it is kPlain; blended over what
  // is below unless every one of their triangles covers it (plain colour at full alpha).
  struct Batch {
    int picture;
    bool blended;
    int first;
    int count;
  };
  static constexpr int kFont = -1;
  static constexpr int kPlain = -2;

  std::vector<Vertex> vertices;
  std::vector<Batch> batches;
  // The first batch covers the whole screen in opaque plain colour (a menu's backdrop): nothing
  // drawn before it would be seen, so the world is not drawn.
  bool coversScreen = false;
  // The pictures the batches draw, each once and whole (its pixels cover its size), kept alive
  // until the packet is built again.
  std::vector<std::shared_ptr<Sprite>> sprites;
};

class UiFrame {
 public:
  // Lays text out with `font`, which is baked already (Font::Load).
  explicit UiFrame(Font font) : font_(std::move(font)) {}

  // Reads the interface of the current world for a screen of `width` x `height` pixels into
  // `out`, whose memory it reuses.
  void Build(int width, int height, UiPacket& out);

 private:
  void DrawImage(Image& image);
  void DrawText(std::string_view text, Rect rect, float pixels, TextAnchor anchor, Color color);
  void DrawBox(Rect rect, Color color);
  // Draws the convex polygon `corners` as a fan of triangles from its first; one that covers
  // the screen opaquely drops what was drawn before it.
  void Polygon(int picture, bool blended, const std::vector<UiPacket::Vertex>& corners);
  void Triangle(int picture, bool blended, const UiPacket::Vertex& a, const UiPacket::Vertex& b,
                const UiPacket::Vertex& c);
  // The packet's index of `sprite`'s picture, or UiPacket::kPlain when it has no whole picture.
  int PictureOf(const std::shared_ptr<Sprite>& sprite);

  Font font_;
  UiPacket* out_ = nullptr;  // while building
  float width_ = 0, height_ = 0;
  std::vector<GlyphQuad> glyphs_;
  std::vector<Vector2> outline_;
  std::vector<UiPacket::Vertex> polygon_;
};

}  // namespace kl::render
