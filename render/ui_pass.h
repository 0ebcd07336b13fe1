#pragma once
// Draws an interface frame (UiFrame) over the world with batched triangles, in one shader for
// pictures and text and one for plain colour. Keeps a texture for each picture a frame draws
// while that picture lives (the font's atlas for the rest). Reads nothing of the scene; on the
// thread that holds the window's context (the render thread, once the window is attached).
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/picture.h"
#include "render/font.h"
#include "render/ui_frame.h"

namespace kl::render {

class UiPass {
 public:
  // Builds the shader and the atlas texture of `font`, which is baked already (Font::Load).
  // Returns false with the reason in `error`.
  bool Init(const Font& font, std::string& error);
  ~UiPass();

  // Draws `frame` onto a screen of `width` x `height` pixels.
  void Draw(const UiPacket& frame, int width, int height);

 private:
  struct SpriteTexture {
    std::weak_ptr<Sprite> sprite;
    GLuint texture = 0;
  };

  GLuint TextureOf(const std::shared_ptr<Sprite>& sprite);

  GLuint program_ = 0, plainProgram_ = 0;
  GLint screen_ = -1, plainScreen_ = -1;
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  GLuint fontTexture_ = 0;
  std::unordered_map<const Sprite*, SpriteTexture> sprites_;
  std::vector<GLuint> pictures_;  // the textures of the frame's pictures, by their index
};

}  // namespace kl::render
