// Something shown on the mini-map: a coloured dot (or an icon) at its object's position.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kits {

class MiniMapItem final : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<MiniMapItem>& t);

  eng::Color color{1.0f, 0.82f, 0.1f, 1.0f};
  /// Picture name of the icon; empty draws a round dot.
  std::string icon;
  /// Edge length of the marker in canvas units.
  float size = 14;
  /// Out of the map's range the marker waits at the map's rim instead of disappearing.
  bool clampToBorder = false;

  /// Takes the item off every mini-map: at once when `immediate`, else after a short fade.
  /// The item's own object is left alone.
  void DestroyItem(bool immediate);
  bool removed() const { return removed_; }
  bool removedImmediately() const { return immediate_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  bool removed_ = false;
  bool immediate_ = false;
};

}  // namespace kits
