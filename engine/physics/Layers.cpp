/*
 * Maps layer numbers to names through one table shared by the whole program, and builds bit masks
 * from those names.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace eng {
namespace {
std::array<std::string, LayerMask::kCount>& Names() {
  static std::array<std::string, LayerMask::kCount> names = [] {
    std::array<std::string, LayerMask::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
bool BuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  const auto& n = Names();
  for (int i = 0; i < kCount; ++i)
    if (n[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[layer];
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer < 0 || layer >= kCount || BuiltIn(layer)) {
    Debug::LogError("Layer " + std::to_string(layer) + " cannot be named '" + name +
                    "': only layers 3, 6, 7 and 8 to 31 are free");
    return false;
  }
  // Duplicates are not refused; NameToLayer then returns the lowest layer with that name. An empty
  // name frees the layer again.
  Names()[layer] = name;
  return true;
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (const auto& n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
  return mask;
}

}  // namespace eng
