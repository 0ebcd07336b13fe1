#pragma once
// Pictures (sprites) drawn by interface images: loaded by name from assets/pictures/.
#include "platform/asset.h"

namespace kl {

class Sprite : public Asset {
 public:
  static constexpr const char* kAssetFolder = "pictures";
  int width = 0;
  int height = 0;
};

}  // namespace kl
