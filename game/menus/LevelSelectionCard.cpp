/*
 * Draws a level card by comparing the level number, taken from its object's name, with the current
 * mode's progress counter. Nothing is cached, so Initlevels has to run again after the mode or the
 * progress changes.
 */
#include "game/menus/LevelSelectionCard.h"

#include "engine/core/Reflection.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "game/core/CurrentRecord.h"
#include "game/core/LevelBests.h"
#include "game/core/Modes.h"
#include "game/core/SaveData.h"

namespace game {

void LevelSelectionCard::Initlevels() {
  const std::string& name = gameObject().name();
  int n = 0;
  auto r = std::from_chars(name.data(), name.data() + name.size(), n);
  // The whole name must be a number that fits an int: "7" passes, "Level7" and "7a" leave the card
  // untouched.
  if (r.ec != std::errc() || r.ptr != name.data() + name.size()) return;  // not a level card
  const ModeInfo* mode = CurrentMode();
  if (!mode || !mode->Driving()) return;
  const int c = mode->Counter(CurrentRecord());
  // With a counter of 5, level 4 looks cleared, 5 current and 6 locked.
  const std::string& look = n < c ? clearedLevelCard : n == c ? currentLevelCard : lockedLevelCard;
  if (CardBg) CardBg->sprite = look;
  if (lockimg) lockimg->gameObject().SetActive(n > c);
  if (levelNo) levelNo->text = std::to_string(n);
  if (StarRow* row = stars.Get()) {
    // Locked levels count as 0 stars, which hides the row.
    const int earned = n > c ? 0 : LevelBests::Get(mode->number, n).stars;
    row->gameObject().SetActive(earned > 0);
    row->Show(earned);
  }
}

void LevelSelectionCard::Reflect(eng::TypeBuilder<LevelSelectionCard>& t) {
  t.Field("levelNo", &LevelSelectionCard::levelNo)
      .Field("CardBg", &LevelSelectionCard::CardBg)
      .Field("lockimg", &LevelSelectionCard::lockimg)
      .Field("clearedLevelCard", &LevelSelectionCard::clearedLevelCard)
      .Field("currentLevelCard", &LevelSelectionCard::currentLevelCard)
      .Field("lockedLevelCard", &LevelSelectionCard::lockedLevelCard)
      .Field("stars", &LevelSelectionCard::stars)
      .Method("Initlevels", &LevelSelectionCard::Initlevels);
}

}  // namespace game
