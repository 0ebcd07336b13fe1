/*
 * Uploads a packet's vertices in one go and draws its batches in order, changing program, blending
 * or texture between them. Init builds the two programs, the font texture and the vertex layout,
 * and has to succeed before Draw is called; all of it, the destructor included, needs the context
 * to be current. Draw first turns the packet's sprites into textures through TextureOf, which
 * caches them by sprite address, so that a batch's picture number can index pictures_ directly.
 */
#include "render/ui_pass.h"

#include <algorithm>
#include <cstddef>

#include "render/gl_util.h"

namespace kl::render {

namespace {

// Each triangle has one colour (UiPacket::Vertex), so it is not interpolated across.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";

// Plain colour: a software renderer spends most of a textured pixel on filtering the texture.
const char* kPlainFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// `rgba` must hold width * height * 4 bytes, which UiFrame::PictureOf has checked for sprites. The
// new texture stays bound.
GLuint MakeTexture(int width, int height, const unsigned char* rgba) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // There are no mipmaps, and the default minifying filter would need them for the texture to be
  // usable.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Without clamping, filtering at an edge would mix in pixels from the opposite one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return t;
}

}  // namespace

bool UiPass::Init(const Font& font, std::string& error) {
  program_ = BuildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  screen_ = glGetUniformLocation(program_, "uScreen");
  plainProgram_ = BuildProgram(kVertex, kPlainFragment, error);
  if (!plainProgram_) return false;
  plainScreen_ = glGetUniformLocation(plainProgram_, "uScreen");

  // The atlas has one coverage byte per pixel. Stored as the alpha of white, it lets kFragment
  // serve text and pictures alike: coverage 128 under opaque text colour gives that colour at
  // about half alpha.
  std::vector<unsigned char> rgba(font.Atlas().size() * 4, 255);
  for (size_t i = 0; i < font.Atlas().size(); ++i)
    rgba[i * 4 + 3] = font.Atlas()[i];
  fontTexture_ = MakeTexture(Font::kAtlasSize, Font::kAtlasSize, rgba.data());

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Must be bound before the pointers below are set, as each one records the buffer bound at that
  // moment. Draw may later replace the buffer's storage without setting them again.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr GLsizei stride = sizeof(UiPacket::Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiPacket::Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiPacket::Vertex, r)));
  glBindVertexArray(0);
  // The comma expression stores the reason and yields false.
  return glGetError() == GL_NO_ERROR || (error = "creating the interface buffers failed", false);
}

// Also fits a failed Init: OpenGL ignores deletion of the name 0, which the members start with.
UiPass::~UiPass() {
  for (auto& [sprite, entry] : sprites_)
    glDeleteTextures(1, &entry.texture);
  glDeleteTextures(1, &fontTexture_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
  glDeleteProgram(plainProgram_);
}

GLuint UiPass::TextureOf(const std::shared_ptr<Sprite>& sprite) {
  // The frame holds `sprite`, so the entry's picture, when it is this one, lives on while it is
  // compared; a picture since gone may have left its address to this one.
  SpriteTexture& entry = sprites_[sprite.get()];
  // For a sprite that has died, lock() gives null, which doesn't match the live `sprite`, so the
  // texture is rebuilt. On a match the pixels aren't read again.
  if (entry.texture && entry.sprite.lock() == sprite) return entry.texture;
  if (entry.texture) glDeleteTextures(1, &entry.texture);
  entry.sprite = sprite;
  entry.texture = MakeTexture(sprite->width, sprite->height, sprite->pixels.data());
  return entry.texture;
}

void UiPass::Draw(const UiPacket& frame, int width, int height) {
  if (frame.vertices.empty()) return;
  // Done ahead of the batch loop because creating a texture changes the binding. The order follows
  // frame.sprites, which the batches index.
  pictures_.clear();
  for (const std::shared_ptr<Sprite>& sprite : frame.sprites)
    pictures_.push_back(TextureOf(sprite));
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Uniforms belong to a program, so both get the screen size while in use. program_ comes last to
  // agree with `program` below.
  glUseProgram(plainProgram_);
  glUniform2f(plainScreen_, static_cast<float>(width), static_cast<float>(height));
  glUseProgram(program_);
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  GLuint program = program_;
  bool blending = false;
  glDisable(GL_BLEND);
  // uTexture is never assigned, and a sampler uniform starts at 0, so the textures belong on unit
  // 0.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = frame.vertices.size() * sizeof(UiPacket::Vertex);
  // Grows to the largest frame so far and never shrinks, so the storage size settles.
  capacity_ = std::max(capacity_, bytes);
  // A fresh buffer each frame, so the upload does not wait for the previous frame's drawing.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.vertices.data());
  for (const UiPacket::Batch& b : frame.batches) {
    const bool plain = b.picture == UiPacket::kPlain;
    if (GLuint wanted = plain ? plainProgram_ : program_; wanted != program) {
      program = wanted;
      glUseProgram(program);
    }
    if (b.blended != blending) {
      blending = b.blended;
      if (blending)
        glEnable(GL_BLEND);
      else
        glDisable(GL_BLEND);
    }
    if (!plain)
      glBindTexture(GL_TEXTURE_2D, b.picture == UiPacket::kFont
                                       ? fontTexture_
                                       : pictures_[static_cast<size_t>(b.picture)]);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace kl::render
