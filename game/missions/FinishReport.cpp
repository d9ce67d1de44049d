/*
 * Fills the star row and the two time texts, skipping a reference that is not set.
 */
#include "game/missions/FinishReport.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Reflection.h"

namespace game {

std::string FinishClock(float seconds) {
  // Cut to whole tenths first, so the seconds cannot read 60. The small addend saves a product
  // that lands just under a whole tenth; negative times become 0. 75.26 s gives 752 tenths, shown
  // as 1:15.2.
  const long tenths = static_cast<long>(std::floor(std::max(0.0f, seconds) * 10 + 1e-3f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld.%ld", tenths / 600, (tenths / 10) % 60, tenths % 10);
  return buf;
}

void FinishReport::Show(int stars, float seconds, float best, bool newBest) {
  if (StarRow* row = starRow.Get()) row->Show(stars);
  if (eng::Text* t = timeText.Get()) t->text = "TIME " + FinishClock(seconds);
  if (eng::Text* t = bestText.Get()) t->text = newBest ? "NEW BEST!" : "BEST " + FinishClock(best);
}

void FinishReport::Reflect(eng::TypeBuilder<FinishReport>& t) {
  t.Field("starRow", &FinishReport::starRow)
      .Field("timeText", &FinishReport::timeText)
      .Field("bestText", &FinishReport::bestText);
}

}  // namespace game
