#include "render/ui_pass.h"

#include <algorithm>
#include <cstddef>

#include "engine/ui/ui_system.h"
#include "render/gl_util.h"

namespace kl::render {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";

// The centre of the atlas's white corner of 2 x 2 texels: filtering there sees only white.
constexpr float kPlainUv = 1.0f - 1.0f / Font::kAtlasSize;

GLuint MakeTexture(int width, int height, const unsigned char* rgba) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return t;
}

}  // namespace

bool UiPass::Init(Font font, std::string& error) {
  font_ = std::move(font);
  program_ = BuildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  screen_ = glGetUniformLocation(program_, "uScreen");

  // Plain colour comes from a white corner of the font's atlas, so plain images and text share
  // one texture and draw together.
  std::vector<unsigned char> rgba(font_.Atlas().size() * 4, 255);
  for (size_t i = 0; i < font_.Atlas().size(); ++i)
    rgba[i * 4 + 3] = font_.Atlas()[i];
  constexpr size_t n = Font::kAtlasSize;
  for (size_t texel : {n * n - 1, n * n - 2, n * (n - 1) - 1, n * (n - 1) - 2}) {
    if (font_.Atlas()[texel] != 0) {
      error = "the font's atlas has no free corner for plain colour";
      return false;
    }
    rgba[texel * 4 + 3] = 255;
  }
  fontTexture_ = MakeTexture(Font::kAtlasSize, Font::kAtlasSize, rgba.data());

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  return glGetError() == GL_NO_ERROR || (error = "creating the interface buffers failed", false);
}

UiPass::~UiPass() {
  for (auto& [sprite, entry] : sprites_)
    glDeleteTextures(1, &entry.texture);
  glDeleteTextures(1, &fontTexture_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

GLuint UiPass::TextureOf(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
      sprite->pixels.size() < static_cast<size_t>(sprite->width) * sprite->height * 4)
    return fontTexture_;
  SpriteTexture& entry = sprites_[sprite.get()];
  if (entry.texture && entry.sprite.lock() == sprite) return entry.texture;
  if (entry.texture) glDeleteTextures(1, &entry.texture);
  entry.sprite = sprite;
  entry.texture = MakeTexture(sprite->width, sprite->height, sprite->pixels.data());
  return entry.texture;
}

void UiPass::Triangle(GLuint texture, const Vertex& a, const Vertex& b, const Vertex& c) {
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, static_cast<GLint>(vertices_.size()), 0});
  vertices_.insert(vertices_.end(), {a, b, c});
  batches_.back().count += 3;
}

void UiPass::DrawImage(Image& image) {
  RectTransform* rect = image.rectTransform();
  if (!rect) return;
  Rect local = rect->LocalRect();
  if (local.width <= 0 || local.height <= 0) return;
  auto corners = rect->WorldCorners();  // lower-left, upper-left, upper-right, lower-right
  const std::shared_ptr<Sprite>& sprite = image.ActiveSprite();
  GLuint texture = TextureOf(sprite);
  Color c = image.color;
  outline_ = image.VisibleOutline();
  if (outline_.size() < 3) return;
  bool plain = texture == fontTexture_;
  auto vertex = [&](Vector2 p) {
    float u = (p.x - local.x) / local.width, v = (p.y - local.y) / local.height;
    Vector3 s = corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * v;
    if (plain) return Vertex{s.x, s.y, kPlainUv, kPlainUv, c.r, c.g, c.b, c.a};
    return Vertex{s.x, s.y, u, 1 - v, c.r, c.g, c.b, c.a};
  };
  Vertex first = vertex(outline_[0]);
  for (size_t i = 1; i + 1 < outline_.size(); ++i)
    Triangle(texture, first, vertex(outline_[i]), vertex(outline_[i + 1]));
}

void UiPass::DrawText(std::string_view text, Rect rect, float pixels, TextAnchor anchor,
                      Color color) {
  if (text.empty() || pixels <= 0) return;
  int a = static_cast<int>(anchor);
  int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  float lineHeight = font_.LineHeight(pixels);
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
      float y0 = rectTop - lineTop - g.min.y, y1 = rectTop - lineTop - g.max.y;
      Vertex tl{x0, y0, g.uvMin.x, g.uvMin.y, color.r, color.g, color.b, color.a};
      Vertex tr{x1, y0, g.uvMax.x, g.uvMin.y, color.r, color.g, color.b, color.a};
      Vertex br{x1, y1, g.uvMax.x, g.uvMax.y, color.r, color.g, color.b, color.a};
      Vertex bl{x0, y1, g.uvMin.x, g.uvMax.y, color.r, color.g, color.b, color.a};
      Triangle(fontTexture_, tl, tr, br);
      Triangle(fontTexture_, tl, br, bl);
    }
    start = end + 1;
  }
}

void UiPass::DrawBox(Rect rect, Color c) {
  if (c.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
  auto corner = [&](float x, float y) {
    return Vertex{x, y, kPlainUv, kPlainUv, c.r, c.g, c.b, c.a};
  };
  const float x0 = rect.x, x1 = rect.x + rect.width, y0 = rect.y, y1 = rect.y + rect.height;
  Triangle(fontTexture_, corner(x0, y0), corner(x1, y0), corner(x1, y1));
  Triangle(fontTexture_, corner(x0, y0), corner(x1, y1), corner(x0, y1));
}

void UiPass::Flush() {
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = vertices_.size() * sizeof(Vertex);
  capacity_ = std::max(capacity_, bytes);
  // A fresh buffer each frame, so the upload does not wait for the previous frame's drawing.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  for (const Batch& b : batches_) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }
}

void UiPass::Draw(int width, int height) {
  vertices_.clear();
  batches_.clear();
  engine::UiSystem& ui = engine::UiSystem::Get();
  ui.ForEachGraphic([&](Graphic& g) {
    if (auto* image = dynamic_cast<Image*>(&g)) {
      DrawImage(*image);
    } else if (auto* text = dynamic_cast<Text*>(&g)) {
      RectTransform* rect = text->rectTransform();
      if (!rect) return;
      Rect screen = rect->ScreenRect();
      Rect local = rect->LocalRect();
      float scale = local.width > 0 ? screen.width / local.width : 1;
      DrawText(text->text, screen, static_cast<float>(text->fontSize) * scale, text->alignment,
               text->color);
    }
  });
  for (const engine::GuiLabel& label : ui.Labels()) {
    Rect r = {label.rect.x, static_cast<float>(height) - label.rect.y - label.rect.height,
              label.rect.width, label.rect.height};
    DrawBox(r, label.style.background);
    DrawText(label.text, r, static_cast<float>(label.style.fontSize), label.style.alignment,
             label.style.color);
  }
  if (vertices_.empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  Flush();
  glBindVertexArray(0);
}

}  // namespace kl::render
