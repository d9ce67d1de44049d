#include "kits/flight/Propeller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kits/flight/FlightController.h"

namespace kits {

void Propeller::Update() {
  auto* plane = gameObject().GetComponentInParent<FlightController>();
  if (!plane) return;
  // Drawn at 60 frames a second a real propeller's speed would alias: these rates read as a
  // spin that quickens with the power.
  float turns = idleTurns + (fullTurns - idleTurns) * plane->power();
  transform().Rotate({0, 0, turns * 360.0f * eng::Time::deltaTime()});
}

void Propeller::Reflect(eng::TypeBuilder<Propeller>& t) {
  t.Field("idleTurns", &Propeller::idleTurns)
      .Field("fullTurns", &Propeller::fullTurns);
}

}  // namespace kits
