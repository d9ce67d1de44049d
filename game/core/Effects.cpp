/*
 * Forwards small effect calls to the component found on the given object. The component is looked
 * up afresh on each call, so nothing is cached here and callers keep no component pointers. Shakes
 * and tweens only start an animation and return without waiting for it; work that has to follow a
 * tween goes into its `done` function.
 */
#include "game/core/Effects.h"

#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace game::fx {

void Show(eng::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetText(eng::GameObject* textObject, const std::string& text) {
  if (!textObject) return;
  if (eng::Text* t = textObject->GetComponent<eng::Text>()) t->text = text;
}

void PlaySound(eng::GameObject* audioObject) {
  if (audioObject)
    if (auto* a = audioObject->GetComponent<eng::AudioSource>()) a->Play();
}

void PlayOneShot(eng::GameObject* audioObject, const eng::AudioClipRef& clip) {
  if (!clip || !audioObject) return;
  if (auto* a = audioObject->GetComponent<eng::AudioSource>()) a->PlayOneShot(clip);
}

// Switches the audio component alone; the object itself is not deactivated, unlike with Show.
void SetAudioSourceEnabled(eng::GameObject* audioObject, bool enabled) {
  if (audioObject)
    if (auto* a = audioObject->GetComponent<eng::AudioSource>()) a->SetEnabled(enabled);
}

// Goes through the listener instead of a source, so no object has to be named.
void PauseAllAudio(bool paused) { eng::AudioListener::SetPause(paused); }

void AnimatorTrigger(eng::GameObject* object, const std::string& trigger) {
  if (!object) return;
  if (auto* a = object->GetComponent<eng::Animator>()) {
    // An animator may rest switched off until its first trigger.
    if (!a->enabled()) a->SetEnabled(true);
    a->SetTrigger(trigger);
  }
}

void PlayParticles(eng::GameObject* object) {
  if (object)
    if (auto* p = object->GetComponent<eng::ParticleSystem>()) p->Play();
}

void ShakeScale(eng::GameObject* object, float duration, float strength, int vibrato, float randomness) {
  if (object) eng::Tweens::ShakeScale(object->transform(), duration, strength, vibrato, randomness, true);
}

void TweenPosition(eng::GameObject* object, eng::Vec3 to, float duration, std::function<void()> done) {
  if (!object) return;
  eng::Tween t = eng::Tweens::Move(object->transform(), to, duration).SetEase(eng::Ease::Linear);
  // An empty `done` is not installed, since calling an empty std::function throws.
  if (done) t.OnComplete(std::move(done));
}

void TweenLocalRotation(eng::GameObject* object, eng::Vec3 euler, float duration, std::function<void()> done) {
  if (!object) return;
  // Fast mode takes the shorter way round: from 350 to 10 degrees the object turns 20 degrees
  // forward, not 340 back.
  eng::Tween t = eng::Tweens::LocalRotate(object->transform(), euler, duration, eng::RotateMode::Fast)
                     .SetEase(eng::Ease::Linear);
  if (done) t.OnComplete(std::move(done));
}

}  // namespace game::fx
