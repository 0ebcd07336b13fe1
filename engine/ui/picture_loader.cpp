// The "pictures" asset kind: PNG files, and JSON descriptions of plain pictures.
#include <stb/stb_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/asset_cache.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/values.h"
#include "platform/log.h"
#include "platform/picture.h"

namespace kl::engine {

namespace {

// Pictures larger than this on a side are refused (a damaged or hostile header).
constexpr int kMaxSide = 8192;

std::shared_ptr<Asset> LoadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes stb_image convert every picture to RGBA; `channels` receives the
  // file's own count, which is not used.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error(path + ": not a readable PNG picture (" + stbi_failure_reason() + ")");
    return nullptr;
  }
  // Frees the decoded data on each return below, including the refusal for size; the sprite gets
  // its own copy.
  std::unique_ptr<stbi_uc, void (*)(void*)> owned(data, stbi_image_free);
  if (w > kMaxSide || h > kMaxSide) {
    Log::Error(path + ": the picture is larger than " + std::to_string(kMaxSide) +
               " pixels on a side");
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->width = w;
  sprite->height = h;
  sprite->pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  return sprite;
}

std::shared_ptr<Asset> LoadDescription(const std::string& path) {
  JsonReader r(path);
  nlohmann::json j;
  // Reads one side into `out`. A missing key, 0, a value above the limit or a fraction such as 2.0
  // fails with the key's place in the message.
  auto side = [&](const char* key, int& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number_integer() && ToInt(*it, out) && out >= 1 &&
        out <= kMaxSide) {
      return true;
    }
    return r.Fail(std::string("/") + key,
                  "expected a whole number of pixels from 1 to " + std::to_string(kMaxSide));
  };
  auto sprite = std::make_shared<Sprite>();
  Color color;
  std::string error;
  // The checks run in order and stop at the first failure, whose message is logged below. The
  // shape of the object is checked before its sides are read.
  bool ok = r.Parse(j) &&
            r.ObjectWithKeys(j, "", {"width", "height", "color"},
                             "expected {\"width\": w, \"height\": h, \"color\": c}") &&
            side("width", sprite->width) && side("height", sprite->height);
  if (ok && j.contains("color") &&
      !ReadValue(ValueTypeOf<Color>(), &color, j["color"], nullptr, "/color", error)) {
    ok = r.FailPlaced(error);
  }
  if (!ok) {
    Log::Error(r.Error());
    return nullptr;
  }
  // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, and 1 becomes 255.5, cut to 255. The
  // clamp keeps the conversion within a byte's range.
  auto byte = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  const uint8_t rgba[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
  // Two by one pixels make a count of 2 and so 8 bytes; the largest allowed picture takes 8192 *
  // 8192 * 4 = 268,435,456.
  size_t count = static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height);
  sprite->pixels.reserve(count * 4);
  for (size_t i = 0; i < count; ++i)
    sprite->pixels.insert(sprite->pixels.end(), rgba, rgba + 4);
  return sprite;
}

// The constant exists so that the loader is registered during static initialisation.
[[maybe_unused]] const bool kPictureLoader =
    RegisterAssetLoader(Sprite::kAssetFolder, ".png",
                        [](const std::string& path, std::string_view) -> std::shared_ptr<Asset> {
                          // The comparison is case-sensitive, and any extension other than .json
                          // goes to the PNG reader.
                          if (std::filesystem::path(path).extension() == ".json")
                            return LoadDescription(path);
                          return LoadPng(path);
                        });

}  // namespace

}  // namespace kl::engine
