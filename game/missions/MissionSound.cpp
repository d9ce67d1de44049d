/*
 * Creates the effects audio source and plays or mutes sources on scene objects.
 */
#include "game/missions/MissionSound.h"

#include "engine/core/GameObject.h"
#include "engine/media/AudioSource.h"

namespace game::missions {

eng::GameObject* MakeFxAudioSource() {
  eng::GameObject* parent = eng::GameObject::Find("SFXController");
  if (!parent) return nullptr;
  eng::GameObject* fx = eng::GameObject::Create("FX_AudioSource");
  // The pose is copied before the parenting, so the child starts where SFXController stands.
  fx->transform().SetPositionAndRotation(parent->transform().position(), parent->transform().rotation());
  fx->transform().SetParent(&parent->transform());
  auto* source = fx->AddComponent<eng::AudioSource>();
  source->playOnAwake = false;
  source->priority = 128;
  // The lookup goes by name, so Find decides which object comes back when several share it.
  return eng::GameObject::Find("FX_AudioSource");
}

void PlayOnce(eng::GameObject* audioObject, const eng::AudioClipRef& clip, float volume) {
  if (!audioObject || !clip) return;
  if (auto* a = audioObject->GetComponent<eng::AudioSource>()) {
    // Zero is a real volume. The value stays on the source: after a call with 0.5, a following
    // call without a volume plays at 0.5 too.
    if (volume >= 0) a->volume = volume;
    a->PlayOneShot(clip);
  }
}

void MuteFirstAudioSource(eng::GameObject* root) {
  if (!root) return;
  if (auto* a = root->GetComponentInChildren<eng::AudioSource>(true)) a->mute = true;
}

}  // namespace game::missions
