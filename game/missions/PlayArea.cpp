/*
 * Compares the player's vehicle, frame by frame while the level is in play, with a box taken from
 * the level's colliders, and loses the level once it has stayed outside too long. Update calls
 * Measure until a box is found and keeps that one afterwards. The time outside adds up in
 * outside_, and one frame back inside sets it to zero.
 */
#include "game/missions/PlayArea.h"

#include <cmath>

#include "engine/core/FieldRange.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/LevelManager.h"
#include "game/missions/LossReason.h"
#include "game/missions/VehicleControl.h"

namespace game {


// With no level object or no enabled collider, measured_ stays false and Update tries again on the
// next frame.
void PlayArea::Measure() {
  KVR_GameController* c = KVR_GameController::instance.Get();
  Level_Data* level = c ? c->CurrentLevelData() : nullptr;
  if (!level || !level->LevelObject) return;
  bool any = false;
  auto take = [&](eng::GameObject& root) {
    for (eng::Collider* col : root.GetComponentsInChildren<eng::Collider>()) {
      if (!col->enabled()) continue;
      // The first box replaces area_ instead of extending it, so the default bounds never count as
      // ground.
      if (!any) area_ = col->bounds();
      else area_.Encapsulate(col->bounds());
      any = true;
    }
  };
  take(*level->LevelObject);
  if (eng::GameObject* ground = eng::GameObject::Find("Ground"); ground && ground->activeInHierarchy()) take(*ground);
  measured_ = any;
}

void PlayArea::Update() {
  GameManager& gm = GameManager::Instance();
  if (!gm.LevelInPlay() || eng::Time::timeScale() <= 0) return;
  if (!measured_) Measure();
  eng::Vec3 p;
  if (!measured_ || !missions::PlayerVehiclePosition(p)) return;
  const eng::Vec3 lo = area_.min(), hi = area_.max();
  // With lo.x = -50 and margin = 10, x = -61 is beyond and x = -59 is not. Height is tested
  // downwards only, so flying high above the level is allowed.
  const bool beyond = p.x < lo.x - margin || p.x > hi.x + margin || p.z < lo.z - margin || p.z > hi.z + margin;
  const bool fallen = p.y < lo.y - fallDepth;
  if (beyond || fallen) outside_ += eng::Time::deltaTime();
  else outside_ = 0;
  // Hidden during a fall, even one beyond the edge, since turning back no longer helps.
  if (warning) warning->SetActive(beyond && !fallen);
  // A fall off the ground ends it at once (it cannot be driven back); beyond the edge the
  // player has the grace to turn back.
  if ((fallen && outside_ >= 0.5f) || outside_ >= graceSeconds) {
    if (warning) warning->SetActive(false);
    gm.GameLoose(static_cast<int>(LossReason::OutOfBounds));
  }
}

void PlayArea::Reflect(eng::TypeBuilder<PlayArea>& t) {
  t.Field("margin", &PlayArea::margin, eng::InRange(0.0f, 1000.0f))
      .Field("fallDepth", &PlayArea::fallDepth, eng::InRange(0.0f, 1000.0f))
      .Field("graceSeconds", &PlayArea::graceSeconds, eng::InRange(0.0f, 60.0f))
      .Field("warning", &PlayArea::warning);
}

}  // namespace game
