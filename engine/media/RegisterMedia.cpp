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
#include "engine/media/LineRenderer.h"
#include "engine/media/MediaLists.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"

namespace eng {
namespace {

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

void AdvanceAnimation() {
  float dt = Time::deltaTime(), real = Time::unscaledDeltaTime();
  for (Animation* a : MediaLists::animations.Items())
    if (a->isActiveAndEnabled()) a->Advance(dt, real);
  for (Animator* a : MediaLists::animators.Items())
    if (a->isActiveAndEnabled()) a->Advance(dt, real);
  for (ParticleSystem* p : MediaLists::particleSystems.Items())
    if (p->isActiveAndEnabled()) p->Simulate(dt, real);
}

}  // namespace

void RegisterMedia() {
  RegisterEnum<AnimatedProperty>({{"Position", 0}, {"Rotation", 1}, {"Scale", 2}, {"Active", 3}, {"Color", 4}});
  RegisterEnum<AnimatorParameterType>({{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}});
  RegisterEnum<AnimatorConditionMode>(
      {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}});
  RegisterEnum<PrimitiveMesh>({{"Cube", 0}, {"Sphere", 1}, {"Cylinder", 2}, {"Capsule", 3}, {"Plane", 4}, {"Quad", 5}});
  RegisterEnum<ParticleShape>({{"Sphere", 0}, {"Cone", 1}, {"Point", 2}});

  RegisterRecord<AnimationKey>("AnimationKey")
      .Field("time", &AnimationKey::time)
      .Field("value", &AnimationKey::value)
      .Field("color", &AnimationKey::color)
      .Field("active", &AnimationKey::active);
  RegisterRecord<AnimationTrack>("AnimationTrack")
      .Field("path", &AnimationTrack::path)
      .Field("property", &AnimationTrack::property)
      .Field("stepped", &AnimationTrack::stepped)
      .Field("keys", &AnimationTrack::keys);
  RegisterRecord<AnimationClip>("AnimationClip")
      .Field("name", &AnimationClip::name)
      .Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("tracks", &AnimationClip::tracks);
  RegisterRecord<AnimatorParameter>("AnimatorParameter")
      .Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultFloat", &AnimatorParameter::defaultFloat)
      .Field("defaultInt", &AnimatorParameter::defaultInt)
      .Field("defaultBool", &AnimatorParameter::defaultBool);
  RegisterRecord<AnimatorCondition>("AnimatorCondition")
      .Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
  RegisterRecord<AnimatorState>("AnimatorState")
      .Field("name", &AnimatorState::name)
      .Field("clip", &AnimatorState::clip)
      .Field("speed", &AnimatorState::speed);
  RegisterRecord<AnimatorTransition>("AnimatorTransition")
      .Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
  RegisterRecord<AnimatorController>("AnimatorController")
      .Field("parameters", &AnimatorController::parameters)
      .Field("clips", &AnimatorController::clips)
      .Field("states", &AnimatorController::states)
      .Field("transitions", &AnimatorController::transitions)
      .Field("defaultState", &AnimatorController::defaultState);
  RegisterRecord<Material>("Material")
      .Field("name", &Material::name)
      .Field("color", &Material::color)
      .Field("mainTexture", &Material::mainTexture)
      .Field("mainTextureOffset", &Material::mainTextureOffset)
      .Field("mainTextureScale", &Material::mainTextureScale)
      .Field("unlit", &Material::unlit);
  RegisterRecord<ParticleBurst>("ParticleBurst").Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);

  RegisterComponent<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("priority", &AudioSource::priority)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
  RegisterComponent<AudioListener>("AudioListener");
  RegisterComponent<Animation>("Animation")
      .Field("clips", &Animation::clips)
      .Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("unscaledTime", &Animation::unscaledTime)
      .Method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
      .Method("Stop", &Animation::Stop);
  RegisterComponent<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("Play", &Animator::Play);
  RegisterComponent<Renderer>("Renderer")
      .Field("materials", &Renderer::materials_)
      .Field("castShadows", &Renderer::castShadows);
  RegisterComponent<MeshRenderer>("MeshRenderer").Base<Renderer>().Field("mesh", &MeshRenderer::mesh);
  RegisterComponent<LineRenderer>("LineRenderer")
      .Base<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
  RegisterComponent<ParticleSystem>("ParticleSystem")
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("loop", &ParticleSystem::loop)
      .Field("duration", &ParticleSystem::duration)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
      .Field("endAlphaFactor", &ParticleSystem::endAlphaFactor)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("shape", &ParticleSystem::shape)
      .Field("radius", &ParticleSystem::radius)
      .Field("angle", &ParticleSystem::angle)
      .Field("unscaledTime", &ParticleSystem::unscaledTime)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play))
      .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));

  AudioClips::AddStandardClips();
  EngineModules::Register(
      "media",
      [](Engine& engine) {
        ResetMedia();
        engine.AddHook(FramePhase::AfterUpdate, [] { AdvanceAnimation(); });
        engine.AddHook(FramePhase::AfterLateUpdate, [] { AudioSystem::Update(Time::unscaledDeltaTime()); });
      },
      [](Engine&) { ResetMedia(); });
}

}  // namespace eng
