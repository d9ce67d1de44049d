// Registration of the services: the AdPlacement names (scene files may write "OnSuccess"),
// the AnalyticsManager component and the engine hook that logs failed analytics checks.
#pragma once

namespace game {
/// Part of RegisterGameTypes. Safe to call again.
void RegisterServicesTypes();
}  // namespace game
