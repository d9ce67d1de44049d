#include "engine/media/ButtonSounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"

namespace eng {

void InstallButtonSounds() {
  Button::SetSoundPlayer([](const std::string& clip) {
    // Made on the first press of a run (and again after an engine is torn down).
    static Ref<AudioSource> source;
    if (!source) {
      GameObject* go = GameObject::Create("ButtonSounds");
      GameObject::DontDestroyOnLoad(go);
      AudioSource* s = go->AddComponent<AudioSource>();
      s->playOnAwake = false;
      s->ignoreListenerPause = true;
      s->priority = 64;
      source = s;
    }
    source->PlayOneShot(AudioClipRef(clip), 0.8f);
  });
}

}  // namespace eng
