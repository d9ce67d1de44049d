#include "kits/ads/HouseAdPanelControl.h"

#include "kits/ads/HouseAdsService.h"

namespace kits {

void HouseAdPanelControl::Close() {
  if (HouseAdsService* s = HouseAdsService::FindBySerial(service)) s->Close();
}

}  // namespace kits
