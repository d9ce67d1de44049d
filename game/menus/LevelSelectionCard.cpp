#include "game/menus/LevelSelectionCard.h"

#include "engine/core/Reflection.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "game/core/LevelBests.h"
#include "game/core/SaveData.h"

namespace game {

int ProgressCounterOfMode(int mode) {
  SaveData* s = SaveData::Instance.get();
  if (!s) return 0;
  switch (mode) {
    case 1: return s->VehicleLevel;
    case 2: return s->AnimalLevel;
    case 3: return s->PlaneLevel;
    case 4: return s->ParkingLevel;
    case 5: return s->FormulaLevel;
    case 6: return s->ArmyLevel;
    default: return 0;
  }
}

void LevelSelectionCard::Initlevels() {
  if (!SaveData::Instance) return;
  const std::string& name = gameObject().name();
  int n = 0;
  auto r = std::from_chars(name.data(), name.data() + name.size(), n);
  if (r.ec != std::errc() || r.ptr != name.data() + name.size()) return;  // not a level card
  int c = ProgressCounterOfMode(SaveData::Instance->ModesNum);
  if (c == 0) return;
  const std::string& look = n < c ? clearedLevelCard : n == c ? currentLevelCard : lockedLevelCard;
  if (CardBg) CardBg->sprite = look;
  if (lockimg) lockimg->gameObject().SetActive(n > c);
  if (levelNo) levelNo->text = std::to_string(n);
  if (StarRow* row = stars.Get()) {
    const int earned = n > c ? 0 : LevelBests::Get(SaveData::Instance->ModesNum, n).stars;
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
