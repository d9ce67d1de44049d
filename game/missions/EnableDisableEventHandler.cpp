/*
 * Forwards the engine's enable and disable callbacks to two separate event lists, so hiding and
 * showing the object again runs both once more.
 */
#include "game/missions/EnableDisableEventHandler.h"

namespace game {

void EnableDisableEventHandler::OnEnable() { onEnableEvent.Invoke(); }
void EnableDisableEventHandler::OnDisable() { onDisableEvent.Invoke(); }

void EnableDisableEventHandler::Reflect(eng::TypeBuilder<EnableDisableEventHandler>& t) {
  t.Field("onEnableEvent", &EnableDisableEventHandler::onEnableEvent)
      .Field("onDisableEvent", &EnableDisableEventHandler::onDisableEvent);
}

}  // namespace game
