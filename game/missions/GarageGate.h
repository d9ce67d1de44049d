// A garage door that opens (its first child's animation, with its sound) the first time the
// player's vehicle drives up to it, and stays open.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GarageGate : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<GarageGate>& t);
  bool _open = false;

  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
