// A ship sailing towards a goal (a trigger tagged "Finish"); in plane levels (`plane`) the
// ship reaching it loses the level, and the ship leaves a second later.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Ship : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Ship>& t);
  bool plane = false;

  void OnTriggerEnter(eng::Collider& other) override;
  /// Hides the ship (invoked by name 1 s after it reached its goal).
  void DisableObj();
};

}  // namespace game
