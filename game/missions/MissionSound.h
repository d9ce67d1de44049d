// Small calls the mission components make on sounds and objects; each does nothing for a
// missing object or component, so optional scene content can be left out.
#pragma once

#include <string>

#include "engine/media/AudioClip.h"
#include "game/core/Effects.h"

namespace eng {
class GameObject;
}

namespace game::missions {

/// Under the scene object named "SFXController": a new child "FX_AudioSource" at its
/// position and rotation with an audio source of priority 128; returns the object found by
/// the name "FX_AudioSource", or none when the scene has no "SFXController".
eng::GameObject* MakeFxAudioSource();
/// Plays the clip once on the object's audio source at the given volume (none: keep it).
void PlayOnce(eng::GameObject* audioObject, const eng::AudioClipRef& clip, float volume = -1);
/// Plays the object's own audio source.
inline void PlayOwnSound(eng::GameObject* audioObject) { fx::PlaySound(audioObject); }
using fx::SetText;
using fx::Show;
/// Mutes the first audio source on the object or below it.
void MuteFirstAudioSource(eng::GameObject* root);

}  // namespace game::missions
