/*
 * Reacts to the first trigger contact tagged Player and latches _open, which makes later contacts
 * return early.
 */
#include "game/missions/GarageGate.h"

#include "engine/core/GameObject.h"
#include "engine/media/Animation.h"
#include "game/missions/MissionSound.h"
#include "game/missions/PlayerTouch.h"

namespace game {

void GarageGate::OnTriggerEnter(eng::Collider& other) {
  if (_open || !missions::IsTagged(other, "Player")) return;
  missions::PlayOwnSound(&gameObject());
  if (transform().childCount() > 0)
    if (auto* anim = transform().GetChild(0)->gameObject().GetComponent<eng::Animation>()) anim->Play();
  // Latched even without a child or animation, so the sound is not requested twice.
  _open = true;
}

void GarageGate::Reflect(eng::TypeBuilder<GarageGate>& t) {
  t.Field("_open", &GarageGate::_open);
}

}  // namespace game
