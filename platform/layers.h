#pragma once
// Layers and layer masks. Layer names are project settings (assets/build.json) with "Default"
// as layer 0; a scene may declare more.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

struct LayerMask {
  uint32_t bits = 0;

  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  LayerMask& Add(int layer) {
    if (layer >= 0 && layer < 32) bits |= 1u << layer;
    return *this;
  }
  bool operator==(const LayerMask&) const = default;

  static LayerMask Everything() { return {0xffffffffu}; }
  // The mask of the named layers; unknown names are left out.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

namespace Layers {
// How many layers there are: 0 to 31.
constexpr int kCount = 32;
// The layer of this name, or -1.
int NameToLayer(std::string_view name);
// The name of a layer, or "" when it has none.
std::string LayerToName(int layer);
// Declares a layer name (scenes and project settings); returns its number, or -1 when all 32
// are taken.
int Declare(std::string_view name);
}  // namespace Layers

}  // namespace kl
