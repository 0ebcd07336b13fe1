#pragma once
// Draws the interface over the world: canvases in draw order with their images (colour,
// pictures, fill amounts) and text, then the frame's immediate-mode labels, in one shader with
// batched quads. Main thread, with the window's context current.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/picture.h"
#include "platform/ui.h"
#include "render/font.h"

namespace kl::render {

class UiPass {
 public:
  // Builds the shader and the atlas texture of `font`, which is baked already (Font::Load).
  // Returns false with the reason in `error`.
  bool Init(Font font, std::string& error);
  ~UiPass();

  // Draws the interface of the current world onto a screen of `width` x `height` pixels.
  void Draw(int width, int height);

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  struct Batch {
    GLuint texture;
    GLint first;
    GLsizei count;
  };
  struct SpriteTexture {
    std::weak_ptr<Sprite> sprite;
    GLuint texture = 0;
  };

  void DrawImage(Image& image);
  void DrawText(std::string_view text, Rect rect, float pixels, TextAnchor anchor, Color color);
  void DrawBox(Rect rect, Color color);
  void Triangle(GLuint texture, const Vertex& a, const Vertex& b, const Vertex& c);
  GLuint TextureOf(const std::shared_ptr<Sprite>& sprite);
  void Flush();

  GLuint program_ = 0;
  GLint screen_ = -1;
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  GLuint fontTexture_ = 0;  // the font's atlas, with a white corner for plain colour
  Font font_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<Vector2> outline_;
  std::unordered_map<const Sprite*, SpriteTexture> sprites_;
};

}  // namespace kl::render
