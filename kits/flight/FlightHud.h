// The flight readouts on the aeroplane's on-screen controls: air speed in km/h and height
// above the sea in metres of the aeroplane the player flies, written every frame into their
// text elements. Without an aeroplane to read (a ground vehicle took over) they show dashes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace kits {

class FlightController;

class FlightHud final : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<FlightHud>& t);
  eng::Ref<eng::Text> speedText;
  eng::Ref<eng::Text> heightText;

  /// The aeroplane read: the player's, or null.
  static FlightController* PlayerAeroplane();

  void LateUpdate() override;
};

}  // namespace kits
