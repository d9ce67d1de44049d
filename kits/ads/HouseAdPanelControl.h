// The component (registered as "HouseAdPanel") on each panel of the house ads: the
// interstitial and the rewarded video. Its close button calls Close, so the player's press
// and a script's "press HouseAdPanel.Close" take the same road.
#pragma once

#include "engine/core/Component.h"

namespace kits {

class HouseAdPanelControl final : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<HouseAdPanelControl>& t);
  /// Serial number of the service that shows the panel (HouseAdsService::serial()).
  int service = 0;

  /// Closes the panel through its service, which refuses while an interstitial's wait runs.
  void Close();
};

}  // namespace kits
