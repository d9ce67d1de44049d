// Calls on texts, sounds, animators, particles and tweens by the object that carries them;
// each does nothing for a missing object or component, so optional scene content can be
// left out.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/media/AudioClip.h"

namespace eng {
class GameObject;
}

namespace game::fx {

/// Shows or hides an object (nothing for none).
void Show(eng::GameObject* object, bool shown = true);
/// The text of the object's Text component.
void SetText(eng::GameObject* textObject, const std::string& text);
/// Plays the object's audio source.
void PlaySound(eng::GameObject* audioObject);
/// Plays one clip once through the object's audio source (nothing for no clip).
void PlayOneShot(eng::GameObject* audioObject, const eng::AudioClipRef& clip);
void SetAudioSourceEnabled(eng::GameObject* audioObject, bool enabled);
/// Pauses or resumes all game audio.
void PauseAllAudio(bool paused);
/// Fires a trigger on the object's animator (waking it if it rests).
void AnimatorTrigger(eng::GameObject* object, const std::string& trigger);
/// Plays the object's particle system.
void PlayParticles(eng::GameObject* object);
/// Scale shake of the object: duration, strength, vibrato, randomness, fading out.
void ShakeScale(eng::GameObject* object, float duration, float strength, int vibrato, float randomness);
/// Linear tween of the world position; `done` runs when it completes (not when killed).
void TweenPosition(eng::GameObject* object, eng::Vec3 to, float duration, std::function<void()> done = {});
/// Linear tween of the local rotation to the Euler angles, by the shorter turn.
void TweenLocalRotation(eng::GameObject* object, eng::Vec3 euler, float duration, std::function<void()> done = {});

}  // namespace game::fx
