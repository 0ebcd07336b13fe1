// The portrait tool: paints each hero's portrait for the in-level HUD and the hero selection
// from the hero's own colours (the figure of assets/prefabs/HeroN.json: skin, shirt, hair and
// build) and writes it as assets/pictures/HeroNPortrait.png, 128 x 128 pixels.
//
//   portraits ASSETS_DIR           write the portraits
//   portraits --check ASSETS_DIR   exit 1 (naming the stale files) when a written portrait's
//                                  pixels differ from what the heroes' colours give now
// Exit status 2: a hero prefab cannot be read or has no figure (the reason is printed).
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/asset_tool_args.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Rgb = std::array<float, 3>;

constexpr int kSize = 128;
constexpr int kSamples = 4;  // per pixel and axis, for smooth edges

struct Figure {
  Rgb skin, shirt, hair;
  float bulk = 1;
};

Rgb ReadColor(const Json& figure, const char* field, Rgb fallback) {
  const Json* c = figure.contains(field) ? &figure[field] : nullptr;
  if (!c || !c->is_array() || c->size() < 3) return fallback;
  return {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>()};
}

// The first FigureRenderer in the prefab's object tree.
const Json* FindFigure(const Json& object) {
  if (auto components = object.find("components");
      components != object.end() && components->is_array())
    for (const Json& c : *components)
      if (c.value("type", "") == "FigureRenderer") return &c;
  if (auto children = object.find("children"); children != object.end() && children->is_array())
    for (const Json& child : *children)
      if (const Json* found = FindFigure(child)) return found;
  return nullptr;
}

std::optional<Figure> ReadHero(const fs::path& prefab, std::string& error) {
  std::ifstream in(prefab);
  Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    error = prefab.string() + ": not valid JSON";
    return std::nullopt;
  }
  const Json* f = FindFigure(doc);
  if (!f) {
    error = prefab.string() + ": has no FigureRenderer";
    return std::nullopt;
  }
  return Figure{ReadColor(*f, "skin", {0.85f, 0.65f, 0.5f}), ReadColor(*f, "color", {1, 1, 1}),
                ReadColor(*f, "hair", {0.1f, 0.1f, 0.1f}), f->value("bulk", 1.0f)};
}

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

// The colour at a point of the portrait (pixel units, y down), lit from the upper left.
Rgb Paint(const Figure& f, float x, float y) {
  const float light = std::clamp(1.15f - 0.35f * (x + y) / kSize, 0.75f, 1.15f);
  auto lit = [&](Rgb c) {
    for (float& v : c)
      v = std::min(1.0f, v * light);
    return c;
  };
  const float shoulders = 50 * std::clamp(f.bulk, 0.7f, 1.4f);
  if (InEllipse(x, y, 64, 58, 25, 29)) {
    bool hairline = y < 46 || (y < 58 && std::fabs(x - 64) > 21);
    if (hairline) return lit(f.hair);
    if (InEllipse(x, y, 55, 62, 2.5f, 3.2f) || InEllipse(x, y, 73, 62, 2.5f, 3.2f))
      return {0.08f, 0.06f, 0.05f};
    if (y > 74 && y < 76.5f && std::fabs(x - 64) < 7) return lit({0.45f, 0.2f, 0.18f});
    return lit(f.skin);
  }
  if (InEllipse(x, y, 64, 45, 27, 20) && y < 50) return lit(f.hair);
  if (x > 55 && x < 73 && y > 80 && y < 100)
    return lit({f.skin[0] * 0.85f, f.skin[1] * 0.85f, f.skin[2] * 0.85f});
  if (InEllipse(x, y, 64, 142, shoulders, 50)) return lit(f.shirt);
  // The backdrop: a dark blue-grey that lightens towards the top.
  const float t = y / kSize;
  return {0.28f - 0.12f * t, 0.32f - 0.12f * t, 0.4f - 0.12f * t};
}

std::vector<unsigned char> Portrait(const Figure& f) {
  std::vector<unsigned char> pixels(static_cast<size_t>(kSize) * kSize * 4);
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      Rgb sum{0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          Rgb c = Paint(f, px + (sx + 0.5f) / kSamples, py + (sy + 0.5f) / kSamples);
          for (int i = 0; i < 3; ++i)
            sum[i] += c[i];
        }
      unsigned char* out = &pixels[(static_cast<size_t>(py) * kSize + px) * 4];
      for (int i = 0; i < 3; ++i)
        out[i] = static_cast<unsigned char>(
            std::lround(255 * std::clamp(sum[i] / (kSamples * kSamples), 0.0f, 1.0f)));
      out[3] = 255;
    }
  return pixels;
}

// Whether the PNG at `path` holds exactly `pixels`.
bool SamePicture(const fs::path& path, const std::vector<unsigned char>& pixels) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  if (!data) return false;
  bool same = w == kSize && h == kSize && std::equal(pixels.begin(), pixels.end(), data);
  stbi_image_free(data);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<tools::AssetToolArgs> args = tools::ReadAssetToolArgs("portraits", argc, argv);
  if (!args) return 2;
  const bool check = args->check;
  const std::string& assets = args->assets;
  std::vector<fs::path> heroes;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(assets) / "prefabs", ec)) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() == ".json" && name.rfind("Hero", 0) == 0 && name.size() > 4 &&
        std::isdigit(static_cast<unsigned char>(name[4])))
      heroes.push_back(entry.path());
  }
  if (ec || heroes.empty()) {
    std::cerr << assets << "/prefabs: no hero prefabs (HeroN.json) found\n";
    return 2;
  }
  std::sort(heroes.begin(), heroes.end());
  int stale = 0;
  for (const fs::path& prefab : heroes) {
    std::string error;
    std::optional<Figure> figure = ReadHero(prefab, error);
    if (!figure) {
      std::cerr << error << '\n';
      return 2;
    }
    const std::vector<unsigned char> pixels = Portrait(*figure);
    const fs::path out = fs::path(assets) / "pictures" / (prefab.stem().string() + "Portrait.png");
    if (check) {
      if (!SamePicture(out, pixels)) {
        std::cerr << out.string() << " is stale: run portraits " << assets << '\n';
        ++stale;
      }
      continue;
    }
    fs::create_directories(out.parent_path(), ec);
    if (!stbi_write_png(out.string().c_str(), kSize, kSize, 4, pixels.data(), kSize * 4)) {
      std::cerr << "cannot write " << out.string() << '\n';
      return 2;
    }
    std::cout << "wrote " << out.string() << '\n';
  }
  return stale ? 1 : 0;
}
