#include "kits/RegisterKits.h"

#include "kits/ads/RegisterAds.h"
#include "kits/analytics/RegisterAnalytics.h"
#include "kits/character/CharacterCamera.h"
#include "kits/collect/CollectAnimation.h"
#include "kits/fader/ScreenFader.h"
#include "kits/flight/FlightCamera.h"
#include "kits/minimap/MiniMap.h"
#include "kits/vehicles/RegisterVehicles.h"

namespace kits {

void RegisterKitTypes() {
  // In the folders' build order (kits/CMakeLists.txt).
  RegisterAdsTypes();
  RegisterAnalyticsTypes();
  RegisterKitVehiclesTypes();
  RegisterCharacter();
  RegisterFlight();
  RegisterCollect();
  RegisterFader();
  RegisterMiniMap();
}

}  // namespace kits
