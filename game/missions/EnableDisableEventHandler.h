// Runs actions set up in the scene each time its object is shown or hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace game {

class EnableDisableEventHandler : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<EnableDisableEventHandler>& t);
  eng::EventList onEnableEvent;
  eng::EventList onDisableEvent;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
