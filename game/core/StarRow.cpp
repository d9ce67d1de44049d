/*
 * Colours a row of star images by the number earned.
 */
#include "game/core/StarRow.h"

#include <algorithm>

#include "engine/core/Reflection.h"

namespace game {

void StarRow::Show(int count) {
  // With three stars, 5 becomes 3 and -1 becomes 0.
  shown_ = std::clamp(count, 0, static_cast<int>(stars.size()));
  // An unset star is skipped but still uses up its position.
  for (size_t i = 0; i < stars.size(); ++i)
    if (eng::Image* star = stars[i].Get()) star->color = static_cast<int>(i) < shown_ ? earnedColor : emptyColor;
}

void StarRow::Reflect(eng::TypeBuilder<StarRow>& t) {
  t.Field("stars", &StarRow::stars)
      .Field("earnedColor", &StarRow::earnedColor)
      .Field("emptyColor", &StarRow::emptyColor)
      .Method("Show", &StarRow::Show);
}

}  // namespace game
