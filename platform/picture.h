#pragma once
// Pictures (sprites) drawn by interface images: loaded by name from assets/pictures/, either a
// PNG file ("Coin" reads Coin.png) or a small JSON description of a plain picture
// ("Panel.json": {"width": 4, "height": 4, "color": [r, g, b, a]}).
#include <cstdint>
#include <vector>

#include "platform/asset.h"

namespace kl {

class Sprite : public Asset {
 public:
  static constexpr const char* kAssetFolder = "pictures";
  int width = 0;   ///< pixels
  int height = 0;  ///< pixels
  // width x height pixels, 4 bytes each (red, green, blue, alpha), rows from the top.
  std::vector<uint8_t> pixels;
};

}  // namespace kl
