// Emits small particles that fly, fall and fade (sparks of a bump, an emoji puff), simulated
// each frame of a run that draws (Application::effectsSimulated) with effects on (the low
// graphics preset emits none); the renderer draws what particles() holds.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct ParticleBurst {
  static constexpr bool kIsRecord = true;
  float time = 0;  ///< seconds into each cycle
  int count = 10;
  static void Reflect(TypeBuilder<ParticleBurst>& t);
};

enum class ParticleShape { Sphere, Cone, Point };

struct Particle {
  Vec3 position;  ///< world space
  Vec3 velocity;  ///< world units per second
  float age = 0, lifetime = 1;
  float size = 0.1f;
  Color color = Color::White();
};

class ParticleSystem final : public Component {
 public:
  static void Reflect(TypeBuilder<ParticleSystem>& t);
  bool playOnAwake = true;
  bool loop = true;
  float duration = 5;         ///< seconds of one emission cycle
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  /// Multipliers reached at the end of a particle's life (size and alpha fade linearly).
  float endSizeFactor = 1;
  float endAlphaFactor = 1;
  float rateOverTime = 10;    ///< particles per second while emitting
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  float gravityModifier = 0;  ///< times 9.81 downwards
  ParticleShape shape = ParticleShape::Cone;
  float radius = 1;           ///< sphere radius, cone base radius
  float angle = 25;           ///< cone opening in degrees (emits along the object's +Z)
  /// Plays in real time, also while the time scale is 0.
  bool unscaledTime = false;
  /// 0: a different sequence for every system; otherwise the same one every run.
  uint32_t randomSeed = 0;

  /// Starts emitting from the beginning of a cycle (keeping live particles); also plays the
  /// particle systems of the active children when asked.
  void Play(bool withChildren);
  void Play() { Play(true); }
  /// Stops emitting; live particles fly on unless `clear`.
  void Stop(bool withChildren, bool clear = false);
  void Stop() { Stop(true); }
  void Clear();
  /// Emits `count` particles now.
  void Emit(int count);
  /// Emitting, or not yet done: particles still alive after the last cycle keep it playing.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return !particles_.empty() || emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current cycle.
  float time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;
  /// Ages, moves and emits (the media module calls it after Update).
  void Simulate(float scaledDelta, float unscaledDelta);
  /// Visible particle systems of the loaded scenes.
  static std::vector<ParticleSystem*> All();

 private:
  float Random01();
  void EmitOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
  uint32_t rng_ = 0;
};

}  // namespace eng
