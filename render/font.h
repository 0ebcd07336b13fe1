#pragma once
// The interface's font: DejaVu Sans baked once into an atlas with stb_truetype, laid out into
// glyph quads. Baked on any one thread, then used on the game thread.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace kl::render {

struct GlyphQuad {
  Vector2 min, max;      // pixels, origin top-left of the text block, +y down
  Vector2 uvMin, uvMax;  // in the atlas
};

class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakedPixels = 48;

  // Reads and bakes the font file. Returns false with the reason in `error`.
  bool Load(const std::string& path, std::string& error);
  // The atlas: kAtlasSize squared coverage bytes.
  const std::vector<unsigned char>& Atlas() const { return atlas_; }

  // Width of one line of `text` at `pixels` size.
  float LineWidth(std::string_view line, float pixels) const;
  // Distance between baselines at `pixels` size.
  float LineHeight(float pixels) const { return pixels * 1.2f; }
  // Glyph quads of one line whose top-left corner is `origin` (pixels, +y down).
  void Layout(std::string_view line, float pixels, Vector2 origin,
              std::vector<GlyphQuad>& out) const;

 private:
  struct Baked {
    unsigned short x0, y0, x1, y1;
    float xoff, yoff, xadvance;
  };
  const Baked* Find(unsigned codepoint) const;

  std::vector<unsigned char> atlas_;
  std::vector<Baked> glyphs_;  // code points kFirst .. kFirst + glyphs_.size() - 1
  float ascent_ = 0;           // at kBakedPixels
};

// The next code point of UTF-8 text at `i` (advanced past it); '?' for a malformed sequence.
unsigned NextCodepoint(std::string_view text, size_t& i);

}  // namespace kl::render
