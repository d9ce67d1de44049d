// Object layers (0..31) by name, and masks of layers for queries and the collision matrix.
#pragma once

#include <initializer_list>
#include <string>

namespace eng {

class LayerMask {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kTransparentFX = 1;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kWater = 4;
  static constexpr int kUI = 5;
  static constexpr int kCount = 32;

  /// Layer number of a name ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI",
  /// or a name given with SetLayerName), -1 if unknown.
  static int NameToLayer(const std::string& name);
  /// Name of a layer, empty if it has none.
  static std::string LayerToName(int layer);
  /// Names one of the free layers (3, 6, 7, 8..31); the built-in names cannot be changed.
  /// Returns false (and logs) for a built-in or out-of-range layer.
  static bool SetLayerName(int layer, const std::string& name);
  /// Mask of the named layers; unknown names are skipped.
  static int GetMask(std::initializer_list<std::string> names);
};

}  // namespace eng
