// Registers the menu screens' components.
#pragma once

namespace game {

void RegisterMenusTypes();

}  // namespace game
