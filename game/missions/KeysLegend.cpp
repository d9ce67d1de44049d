#include "game/missions/KeysLegend.h"

#include <cctype>
#include <string>

#include "engine/core/FieldRange.h"
#include "engine/core/InputActions.h"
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
/// What to press for one line of the controls, as the player last used them (keys, or the
/// controller's buttons), in capitals and short: "LEFT/A".
std::string P(const char* action, int side = 1) {
  std::string s = eng::InputActions::Prompt(action, side);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 3, " / ") == 0) {
      out += '/';
      i += 2;
      continue;
    }
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
  }
  return out;
}
std::string Keys(kits::VehicleKind kind) {
  namespace a = eng::actions;
  const std::string steer = P(a::kSteer, -1) + ", " + P(a::kSteer, 1) + ": STEER   ";
  const std::string drive = P(a::kThrottle) + ": GO   " + P(a::kBrake) + ": BRAKE AND REVERSE   ";
  const std::string pause = P(a::kPause) + ": PAUSE";
  switch (kind) {
    case kits::VehicleKind::Car: return steer + drive + P(a::kHandbrake) + ": HANDBRAKE   " + pause;
    case kits::VehicleKind::Motorbike: return steer + drive + pause;
    case kits::VehicleKind::Animal:
      return P(a::kSteer, -1) + ", " + P(a::kSteer, 1) + ": TURN   " + P(a::kThrottle) + ", " + P(a::kBrake) +
             ": WALK   " + P(a::kRun) + ": RUN   " + P(a::kJump) + ": JUMP   " + pause;
    case kits::VehicleKind::Aeroplane:
      return P(a::kThrust, 1) + ", " + P(a::kThrust, -1) + ": MORE/LESS POWER   " + P(a::kPitch, -1) + ", " +
             P(a::kPitch, 1) + ": NOSE DOWN/UP   " + P(a::kRoll, -1) + ", " + P(a::kRoll, 1) + ": ROLL   " +
             P(a::kYaw, -1) + ", " + P(a::kYaw, 1) + ": YAW   " + P(a::kHandbrake) + ": BRAKES   " + pause;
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
