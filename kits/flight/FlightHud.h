// The flight readouts on the aeroplane's on-screen controls: air speed in km/h and height
// above the sea in metres of the aeroplane the player flies, written every frame into their
// text elements. Without an aeroplane to read (a ground vehicle took over) they show dashes.
//
// The marker shows the way to the next target: the first object of `targets` (paths from
// the scene root, in the order they are to be reached) that is still active, so a ring that
// switches off when flown through hands on to the next. On screen the marker sits over the
// target with its distance; off screen, or behind, it waits at the edge nearest to it with an
// arrow. With no target left it hides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kits {

class FlightController;

class FlightHud final : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<FlightHud>& t);
  eng::Ref<eng::Text> speedText;
  eng::Ref<eng::Text> heightText;
  eng::Ref<eng::RectTransform> marker;
  eng::Ref<eng::Text> markerText;
  std::vector<std::string> targets;
  /// A tall bright beacon stands on the next target in the world, and shows on the mini-map.
  bool beacon = true;

  /// The target the marker shows now, or null; its place in `targets`, or -1.
  eng::GameObject* NextTarget() const;
  int NextTargetIndex() const;

  /// The aeroplane read: the player's, or null.
  static FlightController* PlayerAeroplane();

  void LateUpdate() override;

 private:
  void PlaceBeacon(eng::GameObject* target);
  eng::Ref<eng::GameObject> beacon_;
  void ShowMarker(FlightController* plane);
};

}  // namespace kits
