/*
 * Registers the types of the whole kits layer by calling each kit's own function in turn; a new
 * kit needs its include and its call here, placed to match the build order.
 */
#include "kits/RegisterKits.h"

#include "kits/ads/RegisterAds.h"
#include "kits/analytics/RegisterAnalytics.h"
#include "kits/character/RegisterCharacter.h"
#include "kits/collect/RegisterCollect.h"
#include "kits/fader/RegisterFader.h"
#include "kits/flight/RegisterFlight.h"
#include "kits/minimap/RegisterMiniMap.h"
#include "kits/vehicles/RegisterVehicles.h"

namespace kits {

void RegisterKitTypes() {
  // In the folders' build order (kits/CMakeLists.txt).
  RegisterAdsTypes();
  RegisterAnalyticsTypes();
  RegisterKitVehiclesTypes();
  RegisterCharacterTypes();
  RegisterFlightTypes();
  RegisterCollectTypes();
  RegisterFaderTypes();
  RegisterMiniMapTypes();
}

}  // namespace kits
