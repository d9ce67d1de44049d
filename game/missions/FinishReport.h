// The result block of a complete panel: the stars the finish earned, the finishing time and
// the best time of the level (or that this finish is a new best).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/core/StarRow.h"

namespace game {

class FinishReport : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<FinishReport>& t);
  eng::Ref<StarRow> starRow;
  eng::Ref<eng::Text> timeText;
  eng::Ref<eng::Text> bestText;

  /// Shows `stars`, "TIME m:ss.s" and "BEST m:ss.s" (or "NEW BEST!" when this finish set it).
  void Show(int stars, float seconds, float best, bool newBest);
};

/// A time of `seconds` as m:ss.s (tenths cut, not rounded up: 59.97 s reads 0:59.9).
std::string FinishClock(float seconds);

}  // namespace game
