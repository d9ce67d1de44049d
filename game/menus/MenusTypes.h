// Registers the menu screens' components with the engine.
#pragma once

namespace game {

/// Call once before creating an Engine or Harness (after the engine layers' registration).
void RegisterMenusTypes();

}  // namespace game
