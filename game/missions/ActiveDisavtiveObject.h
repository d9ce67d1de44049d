// A checkpoint: the first time the player's vehicle passes it shows the next one, leaves the
// mini-map, hides, plays its sound and is removed 2 s later; entries within 1 s of the last
// one do nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"

namespace eng {
class AudioSource;
}

namespace game {

class ActiveDisavtiveObject : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<ActiveDisavtiveObject>& t);
  eng::Ref<eng::GameObject> NextParticle;
  eng::Ref<eng::AudioSource> source;
  /// May be empty: no sound.
  eng::AudioClipRef Checkpointclip;
  /// True for 1 s after each entry.
  bool x = false;

  void OnTriggerEnter(eng::Collider& other) override;
  /// Ends the debounce (invoked by name 1 s after an entry).
  void False();
};

}  // namespace game
