/*
 * Spends one unit of the shared Chance per player contact and reports a loss once none is left.
 */
#include "game/missions/Hurdles.h"

#include "engine/core/GameObject.h"
#include "engine/media/Animation.h"
#include "game/core/GameManager.h"
#include "game/missions/MissionSound.h"
#include "game/missions/PlayerTouch.h"

namespace game {

void Hurdles::OnCollisionEnter(const eng::Collision& collision) {
  if (!missions::IsTagged(collision, "Player")) return;
  missions::PlayOwnSound(&gameObject());
  GameManager& gm = GameManager::Instance();
  auto* anim = GetComponent<eng::Animation>();
  // From the 2 set in KVR_GameController::Start, two contacts leave 1 and 0; the third loses.
  if (gm.Chance > 0) {
    gm.Chance -= 1;
    if (anim) anim->Play("HurdleFadeAnim");
  } else {
    if (anim) anim->Play("HurdleFadeAnim");
    gm.GameLoose(0);
  }
}

}  // namespace game
