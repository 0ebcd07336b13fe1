/*
 * Keeps a table of 32 layer names in which the position is the layer number and an empty string
 * marks a free slot. Lookups load the build settings first, so that project layers are present.
 */
#include "platform/layers.h"

#include <array>

#include "engine/scene/build_settings.h"

namespace kl {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}
}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view n : names)
    mask.Add(Layers::NameToLayer(n));
  return mask;
}

int Layers::NameToLayer(std::string_view name) {
  engine::BuildSettings::Get();  // project layers are declared on first use
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    // Free slots are passed over, so an empty name gives -1 instead of the first free slot.
    if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  engine::BuildSettings::Get();
  return Names()[static_cast<size_t>(layer)];
}

int Layers::Declare(std::string_view name) {
  auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  // Layer 0 is reserved for the default, so new names take the lowest free slot from 1; a full
  // table gives -1.
  for (int i = 1; i < 32; ++i) {
    if (names[static_cast<size_t>(i)].empty()) {
      names[static_cast<size_t>(i)] = std::string(name);
      return i;
    }
  }
  return -1;
}

void engine::ResetLayerNames() {
  auto& names = Names();
  for (auto& n : names)
    n.clear();
  names[0] = "Default";
}

}  // namespace kl
