/*
 * Bakes a TrueType file into a coverage atlas and turns UTF-8 lines into textured quads. Load
 * fills the atlas, glyph table and ascent at the baked size; LineWidth and Layout scale them by
 * pixels / kBakedPixels. Both walk the text with NextCodepoint and Find, so a measured width
 * matches how far Layout moves along.
 */
#include "render/font.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace kl::render {

namespace {
constexpr int kFirst = 32;
constexpr int kCount = 224;  // up to the end of Latin-1
}  // namespace

bool Font::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (file.empty()) {
    error = "font " + path + " cannot be read";
    return false;
  }
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
    error = "font " + path + " is not a TrueType font";
    return false;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // The ascent comes in font units, so it is scaled to the pixels the glyphs are baked at.
  ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, kBakedPixels);

  atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  std::vector<stbtt_bakedchar> baked(kCount);
  if (stbtt_BakeFontBitmap(file.data(), 0, kBakedPixels, atlas_.data(), kAtlasSize, kAtlasSize,
                           kFirst, kCount, baked.data()) == 0) {
    error = "font " + path + " does not fit its atlas";
    return false;
  }
  glyphs_.clear();
  for (const stbtt_bakedchar& b : baked)
    glyphs_.push_back({b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance});
  return true;
}

const Font::Baked* Font::Find(unsigned codepoint) const {
  // With 224 glyphs the range is 32 to 255; U+20AC lies past it and shows as '?', entry 63 - 32 =
  // 31.
  if (codepoint < kFirst || codepoint >= kFirst + glyphs_.size()) codepoint = '?';
  // Until a font is loaded the table is empty and even '?' has no entry; callers skip a null
  // glyph.
  if (codepoint - kFirst >= glyphs_.size()) return nullptr;
  return &glyphs_[codepoint - kFirst];
}

float Font::LineWidth(std::string_view line, float pixels) const {
  float scale = pixels / kBakedPixels, width = 0;
  for (size_t i = 0; i < line.size();) {
    if (const Baked* g = Find(NextCodepoint(line, i))) width += g->xadvance * scale;
  }
  return width;
}

void Font::Layout(std::string_view line, float pixels, Vector2 origin,
                  std::vector<GlyphQuad>& out) const {
  float scale = pixels / kBakedPixels;
  // The baked offsets count from the baseline, so the line's top is moved down by the scaled
  // ascent.
  float x = origin.x, baseline = origin.y + ascent_ * scale;
  const float texel = 1.0f / kAtlasSize;
  for (size_t i = 0; i < line.size();) {
    const Baked* g = Find(NextCodepoint(line, i));
    if (!g) continue;
    GlyphQuad q;
    q.min = {x + g->xoff * scale, baseline + g->yoff * scale};
    q.max = {q.min.x + static_cast<float>(g->x1 - g->x0) * scale,
             q.min.y + static_cast<float>(g->y1 - g->y0) * scale};
    q.uvMin = {static_cast<float>(g->x0) * texel, static_cast<float>(g->y0) * texel};
    q.uvMax = {static_cast<float>(g->x1) * texel, static_cast<float>(g->y1) * texel};
    out.push_back(q);
    x += g->xadvance * scale;
  }
}

unsigned NextCodepoint(std::string_view text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned c = byte(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return '?';
  // The mask keeps the lead byte's payload bits. C3 A9 gives C3 & 1F = 3, then (3 << 6) | 29 = E9,
  // which is é.
  unsigned cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so C3 41 yields '?' and then 'A'.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace kl::render
