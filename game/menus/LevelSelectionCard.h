// Draws a level button as a cleared, current or locked level of the chosen mode. The card's
// object is named with its level number; it redraws whenever it is shown, with the stars of
// the level's best finish.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StarRow.h"

namespace game {

class LevelSelectionCard : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<LevelSelectionCard>& t);
  eng::Ref<eng::Text> levelNo;
  eng::Ref<eng::Image> CardBg;
  eng::Ref<eng::Image> lockimg;
  /// Pictures of the three looks.
  std::string clearedLevelCard;
  std::string currentLevelCard;
  std::string lockedLevelCard;
  /// The stars the level's best finish earned; shown only once it has been finished.
  eng::Ref<StarRow> stars;

  void OnEnable() override { Initlevels(); }
  /// Level n (the object's name) against the counter c of the current mode: n < c cleared,
  /// n = c current, n > c locked. A mode that is not driven leaves the card as it is.
  void Initlevels();
};

}  // namespace game
