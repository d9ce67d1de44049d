/*
 * Makes the media types known by name and ties the media systems to the engine's frame.
 * RegisterMediaTypes registers enums, records and components, then the standard clips and button
 * sounds, and last a "media" module. That module resets the shared state and hooks animation,
 * particles and audio into two frame phases. The per-frame work goes through MediaLists, which
 * hold pointers to components.
 */
#include "engine/media/RegisterMedia.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSystem.h"
#include "engine/media/ButtonSounds.h"
#include "engine/media/Environment.h"
#include "engine/media/LineRenderer.h"
#include "engine/media/MediaLists.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ModelKitComponents.h"
#include "engine/media/ParticleSystem.h"

namespace eng {
namespace {

// Runs from both of the module's callbacks, so that no component pointers and no pause or volume
// setting carry over from one run to the next.
void ResetMedia() {
  AudioSystem::Reset();
  AudioListener::SetPause(false);
  AudioListener::SetVolume(1);
  MediaLists::animations.Clear();
  MediaLists::animators.Clear();
  MediaLists::particleSystems.Clear();
  MediaLists::meshRenderers.Clear();
  MediaLists::lineRenderers.Clear();
}

// Particle systems come last, so they emit after the animations and animators have advanced in the
// same frame.
void AdvanceAnimation() {
  // Both deltas are passed on; a particle system, for one, picks between them by its unscaledTime.
  float dt = Time::deltaTime(), real = Time::unscaledDeltaTime();
  for (Animation* a : MediaLists::animations.Items())
    if (a->isActiveAndEnabled()) a->Advance(dt, real);
  for (Animator* a : MediaLists::animators.Items())
    if (a->isActiveAndEnabled()) a->Advance(dt, real);
  for (ParticleSystem* p : MediaLists::particleSystems.Items())
    if (p->isActiveAndEnabled()) p->Simulate(dt, real);
}

}  // namespace

void RegisterMediaTypes() {
  RegisterEnum<AnimatedProperty>({{"Position", 0}, {"Rotation", 1}, {"Scale", 2}, {"Active", 3}, {"Color", 4}});
  RegisterEnum<AnimatorParameterType>({{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}});
  RegisterEnum<AnimatorConditionMode>(
      {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}});
  RegisterEnum<PrimitiveMesh>({{"Cube", 0}, {"Sphere", 1}, {"Cylinder", 2}, {"Capsule", 3}, {"Plane", 4}, {"Quad", 5}});
  // The numbers must match the order in which ModelKind is declared. A kind inserted in the middle
  // shifts those after it, so this list has to change with it.
  RegisterEnum<ModelKind>({{"None", 0}, {"Loft", 1}, {"Box", 2}, {"Ring", 3}, {"Rim", 4},
                           {"Turned", 5}, {"Roof", 6}, {"Foliage", 7}, {"Facade", 8}});
  // Follows the declaration of ParticleShape, where Sphere and not Point comes first.
  RegisterEnum<ParticleShape>({{"Sphere", 0}, {"Cone", 1}, {"Point", 2}});

  RegisterRecord<AnimationKey>("AnimationKey");
  RegisterRecord<AnimationTrack>("AnimationTrack");
  RegisterRecord<AnimationClip>("AnimationClip");
  RegisterRecord<AnimatorParameter>("AnimatorParameter");
  RegisterRecord<AnimatorCondition>("AnimatorCondition");
  RegisterRecord<AnimatorState>("AnimatorState");
  RegisterRecord<AnimatorTransition>("AnimatorTransition");
  RegisterRecord<AnimatorController>("AnimatorController");
  RegisterRecord<Material>("Material");
  RegisterRecord<EnvironmentLook>("EnvironmentLook");
  // Records are plain values held in fields, unlike the components below, which sit on objects.
  RegisterRecord<ModelShape>("ModelShape");
  RegisterRecord<ParticleBurst>("ParticleBurst");
  RegisterComponent<AudioSource>("AudioSource");
  RegisterComponent<AudioListener>("AudioListener");
  RegisterComponent<Animation>("Animation");
  RegisterComponent<Animator>("Animator");
  RegisterComponent<Renderer>("Renderer");
  RegisterComponent<MeshRenderer>("MeshRenderer");
  RegisterComponent<ModelFit>("ModelFit");
  RegisterComponent<ModelVariant>("ModelVariant");
  RegisterComponent<LineRenderer>("LineRenderer");
  RegisterComponent<ParticleSystem>("ParticleSystem");
  RegisterComponent<Environment>("Environment");

  AudioClips::AddStandardClips();
  InstallButtonSounds();
  // The first callback resets before it adds its hooks, so the first frame starts from empty lists
  // and full volume; the second only resets.
  EngineModules::Register(
      "media",
      [](Engine& engine) {
        ResetMedia();
        // After Update, so changes made there, such as a call to Play, take effect in the same
        // frame.
        engine.AddHook(FramePhase::AfterUpdate, [] { AdvanceAnimation(); });
        // Audio gets real time and so keeps advancing while the time scale is 0.
        engine.AddHook(FramePhase::AfterLateUpdate, [] { AudioSystem::Update(Time::unscaledDeltaTime()); });
      },
      [](Engine&) { ResetMedia(); });
}

}  // namespace eng
