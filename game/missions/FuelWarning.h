// The low-fuel warning on the fuel gauge: below `threshold` of a tank, while the gauge drains,
// the bar blinks red, the label reads LOW FUEL, a beep sounds every two seconds, and a marker
// at the screen's edge (or over it) points at the nearest fuel can left, with its distance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <vector>

namespace eng {
struct UiRect;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace game {

class FuelWarning : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<FuelWarning>& t);
  eng::Ref<eng::Image> bar;
  eng::Ref<eng::Text> label;
  eng::Ref<eng::RectTransform> marker;
  eng::Ref<eng::Text> markerText;
  /// HUD boxes the marker keeps off while they show (the opening's keys legend): it moves
  /// just above one it would cover, or below when there is no room above.
  std::vector<eng::Ref<eng::RectTransform>> keepClearOf;
  float threshold = 0.25f;

  void Update() override;
  bool warning() const { return low_; }

 private:
  void PointAtCan(const eng::Vec3& from);
  void KeepClear(eng::RectTransform& marker, const eng::UiRect& area);
  bool low_ = false;
  float beepIn_ = 0;
  eng::Color calm_{0.26f, 0.63f, 0.28f, 1};
  bool haveCalm_ = false;
};

}  // namespace game
