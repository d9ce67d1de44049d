// A row of star pictures showing how many stars a level earned: the first `n` in the earned
// colour, the rest in the empty one. Used by the complete panels and the level cards.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace game {

class StarRow : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<StarRow>& t);
  /// The stars, left to right.
  std::vector<eng::Ref<eng::Image>> stars;
  eng::Color earnedColor{1.0f, 0.76f, 0.03f, 1};
  eng::Color emptyColor{0.2f, 0.2f, 0.2f, 0.45f};

  /// Colours the first `count` stars as earned (clamped to the row).
  void Show(int count);
  /// The stars last shown.
  int shown() const { return shown_; }

 private:
  int shown_ = 0;
};

}  // namespace game
