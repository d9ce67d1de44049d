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

/// The short bursts of particles that events make.
enum class Burst {
  Sparks,    ///< a hurdle hit: hot sparks and a puff of dust
  Splash,    ///< a vehicle into water: a spray and a ring of foam
  Sparkle,   ///< a coin picked up: gold glints
  Confetti,  ///< a level won: coloured paper drifting down over the whole view
};
/// A burst at `position` (world space) on an object of its own, which removes itself once
/// its particles are gone. Nothing at all in a run that draws no effects (headless, or the
/// low graphics preset, which drops effects first).
void PlayBurst(Burst kind, eng::Vec3 position);
/// Where a burst meant for the player's eyes goes: `ahead` metres in front of the main
/// camera and `above` over its centre line; `fallback` without a camera.
eng::Vec3 InFrontOfCamera(float ahead, float above, eng::Vec3 fallback);
/// Scale shake of the object: duration, strength, vibrato, randomness, fading out.
void ShakeScale(eng::GameObject* object, float duration, float strength, int vibrato, float randomness);
/// Linear tween of the world position; `done` runs when it completes (not when killed).
void TweenPosition(eng::GameObject* object, eng::Vec3 to, float duration, std::function<void()> done = {});
/// Linear tween of the local rotation to the Euler angles, by the shorter turn.
void TweenLocalRotation(eng::GameObject* object, eng::Vec3 euler, float duration, std::function<void()> done = {});

}  // namespace game::fx
