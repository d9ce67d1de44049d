#include "game/missions/KeysLegend.h"

#include "engine/core/FieldRange.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentRecord.h"
#include "game/core/SaveData.h"
#include "game/missions/LevelManager.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace game {

namespace {
const char* Goal(int mode) {
  switch (mode) {
    case 2: return "GOAL: RIDE ALONG THE TRAIL TO THE LAST PAD";
    case 3: return "GOAL: FLY THROUGH THE MARKED TARGETS, THEN LAND";
    case 4: return "GOAL: PARK IN THE BAY UNDER THE YELLOW ARROW";
    case 5: return "GOAL: RACE TO THE FINISH";
    default: return "GOAL: DRIVE TO THE FINISH";
  }
}
const char* Keys(kits::VehicleKind kind) {
  switch (kind) {
    case kits::VehicleKind::Car:
      return "ARROWS / WASD: STEER, GO, BRAKE AND REVERSE   SPACE: HANDBRAKE   ESC: PAUSE";
    case kits::VehicleKind::Motorbike: return "ARROWS / WASD: STEER, GO, BRAKE AND REVERSE   ESC: PAUSE";
    case kits::VehicleKind::Animal: return "ARROWS / WASD: WALK AND TURN   LEFT SHIFT: RUN   SPACE: JUMP   ESC: PAUSE";
    case kits::VehicleKind::Aeroplane:
      return "LEFT SHIFT / CTRL: MORE / LESS POWER   W S: NOSE DOWN / UP   A D: ROLL   Q E: YAW   SPACE: BRAKES   ESC: PAUSE";
  }
  return "";
}
}  // namespace

std::string KeysLegend::Legend() {
  LevelManager* lm = LevelManager::instance.Get();
  if (!lm) return "";
  eng::GameObject* v = nullptr;
  const int i = lm->currentActivePlayer;
  if (i >= 0 && i < static_cast<int>(lm->SpawnedPlayers.size())) v = lm->SpawnedPlayers[i].Get();
  if (!v && !lm->players.empty()) v = lm->players[0].playerObject.Get();
  kits::DrivableVehicle* d = v ? kits::DrivableVehicle::On(*v) : nullptr;
  if (!d) return "";
  const SaveData* record = SaveData::Instance.get();
  return std::string(Goal(record ? record->ModesNum : 1)) + "\n" + Keys(d->vehicleKind());
}

void KeysLegend::Update() {
  const std::string now = Legend();
  if (now != shown_) {
    shown_ = now;
    left_ = now.empty() ? 0 : showSeconds;
  }
  if (eng::Text* p = pauseText.Get()) p->text = now;
  eng::Text* t = text.Get();
  if (!t) return;
  left_ -= eng::Time::deltaTime();
  t->text = now;
  // The legend's box is the text's parent.
  eng::Transform* box = t->transform().parent();
  (box ? box->gameObject() : t->gameObject()).SetActive(left_ > 0);
}

void KeysLegend::Reflect(eng::TypeBuilder<KeysLegend>& t) {
  t.Field("text", &KeysLegend::text)
      .Field("pauseText", &KeysLegend::pauseText)
      .Field("showSeconds", &KeysLegend::showSeconds, eng::InRange(0.0f, 600.0f));
}

}  // namespace game
