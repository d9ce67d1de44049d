// Spins its object about its own forward axis with the engine power of the aeroplane it
// belongs to (the flight controller on it or above it).
#pragma once

#include "engine/core/Component.h"

namespace kits {

class Propeller final : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Propeller>& t);

  float idleTurns = 1.5f;  // turns per second at idle power
  float fullTurns = 7.0f;  // turns per second at full power (a two-blade picture repeats at 30)

  void Update() override;
};

}  // namespace kits
