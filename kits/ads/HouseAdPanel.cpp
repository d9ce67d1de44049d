/*
 * Forwards Close to the service with the stored serial, if it still lives.
 */
#include "kits/ads/HouseAdPanel.h"

#include "kits/ads/HouseAdsService.h"

namespace kits {

void HouseAdPanel::Close() {
  if (HouseAdsService* s = HouseAdsService::FindBySerial(service)) s->Close();
}

}  // namespace kits
