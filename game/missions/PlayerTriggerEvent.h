// Runs actions set up in the scene when the player's vehicle enters its trigger (the step
// zones of a tutorial level, for example).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace game {

class PlayerTriggerEvent : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<PlayerTriggerEvent>& t);
  eng::EventList onPlayerEnter;

  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
