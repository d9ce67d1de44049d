/*
 * Thin helpers through which the mode reaches scene objects, their text, media components and
 * tweens. Those that take an object do nothing when it is null, and the component calls also do
 * nothing when the object lacks the component, so callers need no checks of their own. The sound,
 * animator and particle calls are compiled only when all three media headers are found; otherwise
 * their bodies are empty, which is why their parameters are marked maybe_unused.
 */
#include "game/parkingjam/MediaBridge.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

// The media layer (sounds, animators, particles) is used once it is in the tree; without
// it those calls change nothing and the mode plays silently.
#if __has_include("engine/media/AudioSource.h") && __has_include("engine/media/Animator.h") && \
    __has_include("engine/media/ParticleSystem.h")
#define PJ_HAVE_MEDIA 1
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#endif

namespace game::pj {

void Show(eng::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetText(eng::GameObject* textObject, const std::string& text) {
  if (!textObject) return;
  if (eng::Text* t = textObject->GetComponent<eng::Text>()) t->text = text;
}

void PlaySound([[maybe_unused]] eng::GameObject* audioObject) {
#ifdef PJ_HAVE_MEDIA
  if (audioObject)
    if (auto* a = audioObject->GetComponent<eng::AudioSource>()) a->Play();
#endif
}

void PlayOneShot([[maybe_unused]] eng::GameObject* audioObject, const std::string& clip) {
  // Tested outside the media block, so clip is used in both builds and needs no maybe_unused mark.
  if (clip.empty()) return;
#ifdef PJ_HAVE_MEDIA
  if (audioObject)
    if (auto* a = audioObject->GetComponent<eng::AudioSource>()) a->PlayOneShot(clip);
#endif
}

void SetAudioSourceEnabled([[maybe_unused]] eng::GameObject* audioObject, [[maybe_unused]] bool enabled) {
#ifdef PJ_HAVE_MEDIA
  if (audioObject)
    if (auto* a = audioObject->GetComponent<eng::AudioSource>()) a->SetEnabled(enabled);
#endif
}

void PauseAllAudio([[maybe_unused]] bool paused) {
#ifdef PJ_HAVE_MEDIA
  // A static call that takes no object, unlike the other sound helpers, which each act on one
  // AudioSource.
  eng::AudioListener::SetPause(paused);
#endif
}

void AnimatorTrigger([[maybe_unused]] eng::GameObject* object, [[maybe_unused]] const std::string& trigger) {
#ifdef PJ_HAVE_MEDIA
  if (object)
    if (auto* a = object->GetComponent<eng::Animator>()) a->SetTrigger(trigger);
#endif
}

void PlayParticles([[maybe_unused]] eng::GameObject* object) {
#ifdef PJ_HAVE_MEDIA
  if (object)
    if (auto* p = object->GetComponent<eng::ParticleSystem>()) p->Play();
#endif
}

void ShakeScale(eng::GameObject* object, float duration, float strength, int vibrato, float randomness) {
  if (object) eng::Tweens::ShakeScale(object->transform(), duration, strength, vibrato, randomness, true);
}

// With a null object no tween is started and done is not called, so a sequence that continues in
// done stops there.
void TweenPosition(eng::GameObject* object, eng::Vec3 to, float duration, std::function<void()> done) {
  if (!object) return;
  eng::Tween t = eng::Tweens::Move(object->transform(), to, duration).SetEase(eng::Ease::Linear);
  // An empty function is not attached; done may therefore be left empty when nothing has to follow
  // the move.
  if (done) t.OnComplete(std::move(done));
}

// Follows the same rules as TweenPosition for a null object and an empty done, but turns the
// object in its local space, at an even rate.
void TweenLocalRotation(eng::GameObject* object, eng::Vec3 euler, float duration, std::function<void()> done) {
  if (!object) return;
  eng::Tween t = eng::Tweens::LocalRotate(object->transform(), euler, duration, eng::RotateMode::Fast)
                     .SetEase(eng::Ease::Linear);
  if (done) t.OnComplete(std::move(done));
}

}  // namespace game::pj
