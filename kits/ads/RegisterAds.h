// Registration of the ad kit: the service's engine hooks (timers and events once per frame,
// then the panels on screen; panels close when their scene unloads), the "HouseAdPanel"
// component whose Close scripts press, and the "HouseAdsScreen" record that scripts read.
#pragma once

namespace kits {
/// Part of RegisterKitTypes. Safe to call again.
void RegisterAdsTypes();
}  // namespace kits
