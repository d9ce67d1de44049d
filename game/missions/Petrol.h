// A fuel can: the player's vehicle driving through it refills the fuel gauge (the mission
// controller fills it up) and the can disappears.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Petrol : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Petrol>& t);
  void OnTriggerEnter(eng::Collider& other) override;
  /// Hides the can (invoked by name 0.5 s after the pickup).
  void DisableObj();
};

}  // namespace game
