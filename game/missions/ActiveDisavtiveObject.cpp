/*
 * Retires a checkpoint from its trigger and wakes the next one, with x as the flag that keeps
 * closely repeated trigger events from replaying the effects.
 */
#include "game/missions/ActiveDisavtiveObject.h"

#include "engine/media/AudioSource.h"
#include "engine/media/MeshRenderer.h"
#include "game/missions/MissionKits.h"
#include "game/missions/PlayerTouch.h"

namespace game {

void ActiveDisavtiveObject::OnTriggerEnter(eng::Collider& other) {
  if (!missions::IsTagged(other, "Player")) return;
  if (!x) {
    if (NextParticle) NextParticle->SetActive(true);
    missions::RemoveMapItem(gameObject());
    // The renderer is switched off instead of the whole object, which stays active for the delayed
    // call below.
    if (auto* r = GetComponent<eng::MeshRenderer>()) r->SetEnabled(false);
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(false);
    // The 2 s delay leaves room for False, which is due after 1 s.
    eng::GameObject::Destroy(&gameObject(), 2);
    if (Checkpointclip && source) source->PlayOneShot(Checkpointclip);
  }
  x = true;
  // Called by name, so the string has to match the method registered in Reflect.
  Invoke("False", 1);
}

void ActiveDisavtiveObject::False() { x = false; }

void ActiveDisavtiveObject::Reflect(eng::TypeBuilder<ActiveDisavtiveObject>& t) {
  t.Field("NextParticle", &ActiveDisavtiveObject::NextParticle)
      .Field("source", &ActiveDisavtiveObject::source)
      .Field("Checkpointclip", &ActiveDisavtiveObject::Checkpointclip)
      .Field("x", &ActiveDisavtiveObject::x)
      .Method("False", &ActiveDisavtiveObject::False);
}

}  // namespace game
