#include "game/missions/WaterTrigger.h"

#include "engine/physics/Collider.h"
#include "game/core/Effects.h"
#include "game/core/GameManager.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/MissionSound.h"
#include "game/missions/PlayerTouch.h"

namespace game {

void WaterTrigger::OnTriggerEnter(eng::Collider& other) {
  if (!missions::IsTagged(other, "Player")) return;
  // The splash once, as the level is lost (a vehicle still in the water reports again).
  if (GameManager::Instance().GameStatus != "Loose") {
    fx::PlayBurst(fx::Burst::Splash, other.transform().position());
    if (KVR_GameController* c = KVR_GameController::instance.Get())
      missions::PlayOnce(c->FX_AudioSource.Get(), eng::AudioClipRef("splash"));
  }
  GameManager::Instance().GameLoose(static_cast<int>(reason));
}

void WaterTrigger::Reflect(eng::TypeBuilder<WaterTrigger>& t) {
  t.Field("reason", &WaterTrigger::reason);
}

}  // namespace game
