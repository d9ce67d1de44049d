// What an interstitial of the house ads shows about the game mode it advertises: a title, a
// short pitch and the panel's colours.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace kits {

struct HousePromotion {
  std::string title;
  std::string pitch;
  std::string banner;     // the banner strip's line
  eng::Color background;  // the full-screen panel
  eng::Color accent;      // the card and the close button
};

/// The promotion of the studio's other games (shown once every mode of this game is open).
inline constexpr const char* kStudioGames = "Studio Games";

/// The look of the promotion named `name` (a name of the settings' promotion list): the
/// game's own modes have their own pitch and colours; any other name gets a general pitch
/// and colours picked from the name, the same every time.
HousePromotion PromotionFor(const std::string& name);

}  // namespace kits
