/*
 * Emits particles and moves them in world space until their lifetime runs out. OnEnable lists the
 * system in MediaLists and may start it; from then on Simulate, once per frame, ages and removes
 * particles, then emits new ones through Emit and EmitOne. `emitting_` says whether the cycle
 * clock runs, while `playing_` stays true until the last particle is gone. Play resets the clock,
 * so it has to come before Simulate can emit by rate or burst.
 */
#include "engine/media/ParticleSystem.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Graphics.h"
#include "engine/media/MediaLists.h"

namespace eng {
namespace {
// Shared by the systems without a seed of their own; each moves it on once, at its first draw.
uint32_t g_nextSeed = 0x2545F491u;
}

float ParticleSystem::Random01() {
  // Seeded at the first draw, so a later change of randomSeed has no effect. Zero can mark "not
  // seeded" because xorshift never reaches it from another value, and `| 1u` keeps the shared seed
  // from being zero.
  if (rng_ == 0) rng_ = randomSeed != 0 ? randomSeed : (g_nextSeed = g_nextSeed * 747796405u + 2891336453u) | 1u;
  // xorshift: particles never draw from the game's random sequence.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215 / 16777216.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// At the limit the new particle is dropped and the old ones stay; a negative maxParticles counts
// as 0.
void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  Vec3 localPos{}, localDir{0, 0, 1};
  switch (shape) {
    case ParticleShape::Point: {
      // An even z from -1 to 1 with an even yaw spreads directions evenly over the sphere; two
      // even angles would crowd the poles.
      float yaw = Random01() * 2 * kPi, z = Random01() * 2 - 1;
      float r = std::sqrt(std::max(0.0f, 1 - z * z));
      localDir = {r * std::cos(yaw), r * std::sin(yaw), z};
      break;
    }
    case ParticleShape::Sphere: {
      float yaw = Random01() * 2 * kPi, z = Random01() * 2 - 1;
      float r = std::sqrt(std::max(0.0f, 1 - z * z));
      localDir = {r * std::cos(yaw), r * std::sin(yaw), z};
      // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw
      // of 0.125 lands at half the radius.
      localPos = localDir * (radius * std::cbrt(Random01()));
      break;
    }
    case ParticleShape::Cone: {
      // One `spread` sets both tilt and distance from the axis, so inner particles fly straighter.
      // At angle 25 and radius 1, a spread of 0.25 gives 6.25 degrees and a start 0.5 out.
      float yaw = Random01() * 2 * kPi, spread = Random01();
      float a = std::clamp(angle, 0.0f, 90.0f) * kDeg2Rad * spread;
      localDir = {std::sin(a) * std::cos(yaw), std::sin(a) * std::sin(yaw), std::cos(a)};
      float r = radius * std::sqrt(spread);
      localPos = {r * std::cos(yaw), r * std::sin(yaw), 0};
      break;
    }
  }
  const Transform& t = transform();
  Particle p;
  // Placed in the world once, so live particles do not follow the object when it moves.
  p.position = t.TransformPoint(localPos);
  p.velocity = t.TransformDirection(localDir) * startSpeed;
  // Simulate divides by the lifetime, so it must not be 0.
  p.lifetime = std::max(1e-3f, startLifetime);
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  // Nothing would ever show them (headless), or the low preset drops effects first.
  if (!Application::effectsSimulated() || !Graphics::settings().effects) return;
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Play(bool withChildren) {
  if (withChildren) {
    // The list may hold this system too, which is started below; the others get false so that they
    // don't search their own children again.
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>())
      if (p != this) p->Play(false);
  }
  playing_ = true;
  emitting_ = true;
  // Simulate fires only bursts later than the time it starts from, so one at 0 would be missed in
  // the first cycle if it were not emitted below.
  time_ = 0;
  emitDebt_ = 0;
  // Bursts at the very start of the cycle go out at once.
  for (const ParticleBurst& b : bursts)
    if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  if (withChildren) {
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>())
      if (p != this) p->Stop(false, clear);
  }
  // Set before Clear, which drops `playing_` only when nothing is being emitted.
  emitting_ = false;
  if (clear) Clear();
  playing_ = !particles_.empty();
}

void ParticleSystem::Clear() {
  particles_.clear();
  if (!emitting_) playing_ = false;
}

void ParticleSystem::OnEnable() {
  MediaLists::particleSystems.Add(this);
  // Starts this system alone; a child system goes by its own playOnAwake.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  MediaLists::particleSystems.Remove(this);
  particles_.clear();
  playing_ = emitting_ = false;
}

void ParticleSystem::Simulate(float scaledDelta, float unscaledDelta) {
  float dt = unscaledTime ? unscaledDelta : scaledDelta;
  // Under a time scale of 0 the scaled delta is 0 and everything stands still, unless unscaledTime
  // is set.
  if (dt <= 0) return;
  // Not simulated (headless): only the emission clock runs, so playing ends as it would.
  if (!particles_.empty() && !Application::effectsSimulated()) particles_.clear();
  // Age and move what is alive.
  const Vec3 gravity{0, -9.81f * gravityModifier, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Worked out from startSize each step, not from the last size, so a change to startSize also
    // shows on live particles. With endSizeFactor 0, a particle halfway through its life has half
    // the size.
    p.size = startSize * Lerp(1, endSizeFactor, life);
    p.color = startColor;
    p.color.a = startColor.a * Lerp(1, endAlphaFactor, life);
  }
  // Removed before emitting, which frees room under maxParticles for this step's new particles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    float cycle = std::max(1e-3f, duration);
    float from = time_, to = time_ + dt;
    // Bursts whose time falls in (from, to], over as many cycles as this step covers.
    for (float base = std::floor(from / cycle) * cycle; base <= to; base += cycle) {
      for (const ParticleBurst& b : bursts) {
        float at = base + b.time;
        // The open start keeps a burst on a step's very end from firing again in the next. With a
        // 5 s cycle, a step from 4.9 to 5.2 fires a looping burst set at 0.1, as it falls at 5.1.
        // Without loop, bursts at or past the duration never fire.
        if (at > from && at <= to && (loop || at < cycle)) Emit(b.count);
      }
      if (!loop) break;
    }
    // A single cycle emits only up to its end: a step from 4.9 to 5.2 of 5 s counts 0.1 s.
    float emitTime = loop ? dt : std::max(0.0f, std::min(to, cycle) - from);
    // Carries the fraction of a particle between steps. At 10 a second and steps of 0.016 s, 0.16
    // is added each time, so the seventh step reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += rateOverTime * emitTime;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    time_ = to;
    if (loop) {
      time_ = std::fmod(time_, cycle);
    } else if (to >= cycle) {
      // Ends emission only; the line below keeps the system playing while particles live.
      emitting_ = false;
    }
  }
  playing_ = emitting_ || !particles_.empty();
}

std::vector<ParticleSystem*> ParticleSystem::All() { return MediaLists::particleSystems.Items(); }

void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
  t.Field("time", &ParticleBurst::time)
      .Field("count", &ParticleBurst::count);
}

// Play and Stop are overloaded, so the casts pick the versions without arguments, which include
// the children.
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("playOnAwake", &ParticleSystem::playOnAwake)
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
}

}  // namespace eng
