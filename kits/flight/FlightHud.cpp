#include "kits/flight/FlightHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "kits/flight/FlightController.h"
#include "kits/vehicles/Autopilot.h"

namespace kits {

FlightController* FlightHud::PlayerAeroplane() { return dynamic_cast<FlightController*>(Autopilot::PlayerVehicle()); }

void FlightHud::LateUpdate() {
  FlightController* plane = PlayerAeroplane();
  if (eng::Text* t = speedText.Get()) {
    t->text = plane ? "SPEED " + std::to_string(static_cast<int>(std::lround(std::max(0.0f, plane->airSpeed()) * 3.6f))) +
                          " km/h"
                    : "SPEED --";
  }
  if (eng::Text* t = heightText.Get()) {
    t->text = plane ? "HEIGHT " + std::to_string(static_cast<int>(std::lround(std::max(0.0f, plane->transform().position().y)))) +
                          " m"
                    : "HEIGHT --";
  }
}

void FlightHud::Reflect(eng::TypeBuilder<FlightHud>& t) {
  t.Field("speedText", &FlightHud::speedText).Field("heightText", &FlightHud::heightText);
}

}  // namespace kits
