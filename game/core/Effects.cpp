/*
 * One-call effects for game code: showing objects, setting texts, playing sounds and particles,
 * animator triggers, shakes and tweens. Helpers that take an object do nothing when it is null,
 * and those that need a component do nothing when it is absent, so callers can pass optional
 * references straight in. PlayBurst works differently: it takes a position, builds temporary
 * particle objects from the sprays that SpraysOf lists, and schedules their removal.
 */
#include "game/core/Effects.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Graphics.h"
#include "engine/physics/Camera.h"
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

// Unlike PlaySound, the clip comes from the caller, so one source can serve several sounds; an
// empty clip is ignored.
void PlayOneShot(eng::GameObject* audioObject, const eng::AudioClipRef& clip) {
  if (!clip || !audioObject) return;
  if (auto* a = audioObject->GetComponent<eng::AudioSource>()) a->PlayOneShot(clip);
}

void SetAudioSourceEnabled(eng::GameObject* audioObject, bool enabled) {
  if (audioObject)
    if (auto* a = audioObject->GetComponent<eng::AudioSource>()) a->SetEnabled(enabled);
}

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

namespace {

/// One stream of a burst: particles thrown out at once, then left to fly and fade.
struct Spray {
  // SpraysOf fills these fields by position, so changing their order changes the effects, often
  // without a compile error.
  int count;
  // endSize and endAlpha are factors on the starting values: a size of 0.7 with endSize 2.8 ends
  // at 1.96. A negative gravity makes particles drift upwards.
  float speed, lifetime, size, endSize, endAlpha, gravity;
  eng::ParticleShape shape;
  float angle, radius;
  eng::Color color;
};

std::vector<Spray> SpraysOf(Burst kind) {
  using S = eng::ParticleShape;
  switch (kind) {
    // Two streams: 36 fast, short-lived sparks that fall, and 12 slow, half-transparent puffs that
    // grow and rise slightly.
    case Burst::Sparks:
      return {{36, 8, 0.5f, 0.2f, 0.25f, 0, 1.4f, S::Cone, 75, 0.4f, {1, 0.82f, 0.35f, 1}},
              {12, 1.8f, 0.9f, 0.7f, 2.8f, 0, -0.05f, S::Sphere, 0, 0.6f, {0.6f, 0.57f, 0.52f, 0.5f}}};
    case Burst::Splash:
      return {{40, 8, 0.9f, 0.35f, 1.4f, 0.1f, 1.5f, S::Cone, 30, 0.8f, {0.86f, 0.94f, 1, 0.85f}},
              {26, 4, 0.7f, 0.7f, 2.2f, 0, 0, S::Cone, 88, 0.6f, {1, 1, 1, 0.45f}}};
    case Burst::Sparkle:
      return {{24, 3.2f, 0.55f, 0.22f, 0.2f, 0, 0.25f, S::Sphere, 0, 0.4f, {1, 0.84f, 0.2f, 1}},
              {8, 1.2f, 0.4f, 0.4f, 0.1f, 0, 0, S::Sphere, 0, 0.35f, {1, 1, 0.85f, 1}}};
    case Burst::Confetti: {
      // A spray has a single colour, so mixed paper takes one spray per colour: five of 44 pieces,
      // 220 in all.
      std::vector<Spray> paper;
      for (eng::Color c : {eng::Color{0.95f, 0.26f, 0.21f, 1}, eng::Color{1, 0.84f, 0.1f, 1},
                           eng::Color{0.13f, 0.59f, 0.95f, 1}, eng::Color{0.3f, 0.75f, 0.3f, 1},
                           eng::Color{0.9f, 0.3f, 0.8f, 1}})
        paper.push_back({44, 1.5f, 3.2f, 0.28f, 1, 0.8f, 0.12f, S::Sphere, 0, 5.5f, c});
      return paper;
    }
  }
  // Reached only by a value outside the cases above; PlayBurst then creates an empty root and
  // removes it after 0.2 seconds.
  return {};
}

}  // namespace

void PlayBurst(Burst kind, eng::Vec3 position) {
  // Leaves before anything is created when effects are not simulated or are turned off in the
  // graphics settings.
  if (!eng::Application::effectsSimulated() || !eng::Graphics::settings().effects) return;
  eng::GameObject* root = eng::GameObject::Create("Burst");
  root->transform().SetPosition(position);
  // Cones open along +Z: turned to open upwards.
  root->transform().SetRotation(eng::Quat::Euler({-90, 0, 0}));
  float longest = 0;
  for (const Spray& s : SpraysOf(kind)) {
    eng::GameObject* part = eng::GameObject::Create("Spray");
    part->SetActive(false);  // set up before it starts playing
    // Passing false keeps the part's local pose, so it takes on the root's position and upward
    // turn.
    part->transform().SetParent(&root->transform(), false);
    auto* ps = part->AddComponent<eng::ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.05f;
    // No steady stream: the single burst at time 0 throws out all the particles, and maxParticles
    // leaves room for exactly that many.
    ps->rateOverTime = 0;
    ps->bursts = {{.time = 0, .count = s.count}};
    ps->maxParticles = s.count;
    ps->startSpeed = s.speed;
    ps->startLifetime = s.lifetime;
    ps->startSize = s.size;
    ps->endSizeFactor = s.endSize;
    ps->endAlphaFactor = s.endAlpha;
    ps->gravityModifier = s.gravity;
    ps->shape = s.shape;
    ps->angle = s.angle;
    ps->radius = s.radius;
    ps->startColor = s.color;
    ps->unscaledTime = kind == Burst::Confetti;  // the complete panel may stop the clock
    part->SetActive(true);
    longest = std::max(longest, s.lifetime);
  }
  // The parts are children of the root and go with it. The delay covers the longest-lived spray
  // plus a margin: Splash has lifetimes of 0.9 and 0.7, so its root goes after 1.1 seconds.
  eng::GameObject::Destroy(root, longest + 0.2f);
}

eng::Vec3 InFrontOfCamera(float ahead, float above, eng::Vec3 fallback) {
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return fallback;
  const eng::Transform& t = cam->transform();
  // Both offsets follow the camera's own axes, so with a tilted camera `above` means up in the
  // picture, not up in the world.
  return t.position() + t.forward() * ahead + t.up() * above;
}

void ShakeScale(eng::GameObject* object, float duration, float strength, int vibrato, float randomness) {
  if (object) eng::Tweens::ShakeScale(object->transform(), duration, strength, vibrato, randomness, true);
}

void TweenPosition(eng::GameObject* object, eng::Vec3 to, float duration, std::function<void()> done) {
  // Without an object no tween starts and done is never called, so a caller must not rely on done
  // for steps that have to happen.
  if (!object) return;
  eng::Tween t = eng::Tweens::Move(object->transform(), to, duration).SetEase(eng::Ease::Linear);
  if (done) t.OnComplete(std::move(done));
}

// The angles are relative to the parent. As in TweenPosition, a null object means done is not
// called.
void TweenLocalRotation(eng::GameObject* object, eng::Vec3 euler, float duration, std::function<void()> done) {
  if (!object) return;
  eng::Tween t = eng::Tweens::LocalRotate(object->transform(), euler, duration, eng::RotateMode::Fast)
                     .SetEase(eng::Ease::Linear);
  if (done) t.OnComplete(std::move(done));
}

}  // namespace game::fx
