/*
 * Builds a two-line text, the goal and then the control prompts, from the save record's mode and
 * the kind of vehicle the level manager currently has in use. Update rebuilds it every frame and
 * compares it with the last one: a difference restarts the countdown that keeps the HUD box up.
 * The pause text gets the same string with no countdown. While the box is up, it is put back at
 * its remembered place each frame and then lifted over the touch controls it would cover.
 */
#include "game/missions/KeysLegend.h"

#include <cctype>
#include <string>

#include "engine/core/FieldRange.h"
#include "engine/core/InputActions.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentRecord.h"
#include "game/core/SaveData.h"
#include "game/missions/LevelManager.h"
#include "kits/vehicles/DrivableVehicle.h"
#include "kits/vehicles/TouchControl.h"
#include "kits/vehicles/TouchStick.h"

namespace game {

namespace {
// A mode without a case of its own, including the 1 that Legend passes when there is no save
// record, gets the general driving goal.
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
    // The three-character separator shrinks to one slash: "Left / A" becomes "LEFT/A". Skipping
    // two here plus the loop's own step passes all three characters, and compare stops at the end
    // of the string, so a short tail is no problem.
    if (s.compare(i, 3, " / ") == 0) {
      out += '/';
      i += 2;
      continue;
    }
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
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
  // Reached only by a kind without a case above; the legend then still shows its goal line.
  return "";
}
}  // namespace

std::string KeysLegend::Legend() {
  LevelManager* lm = LevelManager::instance.Get();
  if (!lm) return "";
  eng::GameObject* v = nullptr;
  const int i = lm->currentActivePlayer;
  // The index can lie outside the spawned list: a hand-over past the last vehicle leaves it one
  // too high, and a parking level spawns nothing in Awake. The first entry's own object is used
  // then.
  if (i >= 0 && i < static_cast<int>(lm->SpawnedPlayers.size())) v = lm->SpawnedPlayers[i].Get();
  if (!v && !lm->players.empty()) v = lm->players[0].playerObject.Get();
  kits::DrivableVehicle* d = v ? kits::DrivableVehicle::On(*v) : nullptr;
  if (!d) return "";
  const SaveData* record = SaveData::Instance.get();
  return std::string(Goal(record ? record->ModesNum : 1)) + "\n" + Keys(d->vehicleKind());
}

void KeysLegend::Update() {
  const std::string now = Legend();
  // A changed prompt restarts the countdown just as a changed vehicle kind does. A hand-over
  // between two vehicles of the same kind gives the same text and leaves the box as it was.
  if (now != shown_) {
    shown_ = now;
    left_ = now.empty() ? 0 : showSeconds;
  }
  // Written before the HUD check, so the pause panel is filled even when there is no HUD text.
  if (eng::Text* p = pauseText.Get()) p->text = now;
  eng::Text* t = text.Get();
  if (!t) return;
  // It may go on falling below zero, since only its sign is used.
  left_ -= eng::Time::deltaTime();
  t->text = now;
  // The legend's box is the text's parent.
  eng::Transform* box = t->transform().parent();
  eng::GameObject& shownObject = box ? box->gameObject() : t->gameObject();
  shownObject.SetActive(left_ > 0);
  if (left_ > 0) ClearOnScreenControls(shownObject);
}

void KeysLegend::ClearOnScreenControls(eng::GameObject& box) {
  auto* rt = box.GetComponent<eng::RectTransform>();
  if (!rt) return;
  // The home position is taken once, before the first lift. Starting from it every frame keeps the
  // lifts from adding up and lets the box sink back when a control disappears.
  if (!placed_) {
    placed_ = true;
    home_ = rt->anchoredPosition;
  }
  rt->anchoredPosition = home_;
  const auto at = rt->screenRect();
  // Both heights are needed for the conversion from screen to layout units at the end; a zero
  // screen height would divide by zero.
  if (!at || at->height <= 0 || rt->sizeDelta.y <= 0) return;
  // Raised above every on-screen button or stick it would cover (they show for the mouse and
  // the touch screen, and sit nearer the middle on a narrow screen).
  std::vector<eng::GameObject*> controls;
  for (auto* c : eng::GameObject::FindObjectsOfType<kits::TouchControl>()) controls.push_back(&c->gameObject());
  for (auto* c : eng::GameObject::FindObjectsOfType<kits::TouchStick>()) controls.push_back(&c->gameObject());
  float lift = 0;
  const float margin = at->height * 0.08f;
  for (eng::GameObject* c : controls) {
    if (!c->activeInHierarchy()) continue;
    auto* crt = c->GetComponent<eng::RectTransform>();
    const auto r = crt ? crt->screenRect() : std::nullopt;
    // Skips controls that don't overlap the box. Its top edge includes the lift so far while its
    // bottom edge stays at home, so the test covers the whole span the box has risen through.
    if (!r || r->x >= at->xMax() || r->xMax() <= at->x || r->y >= at->yMax() + lift || r->yMax() <= at->y) continue;
    // With the box at y 20 and 100 high, the margin is 8; a control whose top is at 90 asks for a
    // lift of 90 + 8 - 20 = 78, which puts the box's bottom at 98. The largest lift wins.
    lift = std::max(lift, r->yMax() + margin - at->y);
  }
  // Scales screen units to layout units, taking sizeDelta.y as the box's height: 50 layout units
  // shown 100 high turn a lift of 78 into 39.
  rt->anchoredPosition.y += lift * rt->sizeDelta.y / at->height;
}

void KeysLegend::Reflect(eng::TypeBuilder<KeysLegend>& t) {
  t.Field("text", &KeysLegend::text)
      .Field("pauseText", &KeysLegend::pauseText)
      .Field("showSeconds", &KeysLegend::showSeconds, eng::InRange(0.0f, 600.0f));
}

}  // namespace game
