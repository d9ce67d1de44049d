/*
 * Finds the service by serial at each press, so a panel that outlives its service does nothing
 * instead of following a dangling pointer.
 */
#include "kits/ads/HouseAdPanelControl.h"

#include "kits/ads/HouseAdsService.h"

namespace kits {

void HouseAdPanelControl::Close() {
  if (HouseAdsService* s = HouseAdsService::FindBySerial(service)) s->Close();
}

void HouseAdPanelControl::Reflect(eng::TypeBuilder<HouseAdPanelControl>& t) {
  t.Field("service", &HouseAdPanelControl::service)
      .Method("Close", &HouseAdPanelControl::Close);
}

}  // namespace kits
