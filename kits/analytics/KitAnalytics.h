// Registration of the analytics kit.
#pragma once

namespace kits {
/// Nothing of the analytics kit needs describing to the engine yet; the function exists so
/// the game's set-up registers every kit alike.
void RegisterKitAnalyticsTypes();
}  // namespace kits
