/*
 * Turns the car's count of sliding wheels into dust and sound. Each frame Update reads the
 * CarController on its own object and hands Set an on/off state and a wheel count.
 */
#include "kits/vehicles/SkidEffects.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "kits/vehicles/CarController.h"

namespace kits {

void SkidEffects::Update() {
  auto* car = GetComponent<CarController>();
  if (!car) {
    if (!warned_) eng::Debug::LogError("SkidEffects on '" + gameObject().name() + "' needs a CarController on its object");
    warned_ = true;
    return;
  }
  // Both speeds are tested because a car sliding sideways can have almost no forward speed.
  int wheels = std::fabs(car->ForwardSpeed()) > minSpeed || car->chassis().velocity().Magnitude() > minSpeed
                   ? car->slidingWheels()
                   : 0;
  Set(wheels > 0, wheels);
}

void SkidEffects::Set(bool on, int wheels) {
  if (eng::AudioSource* src = skidSound.Get()) {
    // One sliding wheel gives 0.4, four give 0.85.
    src->volume = 0.25f + 0.15f * wheels;
    if (on && !src->isPlaying()) {
      src->clip = eng::AudioClipRef("skid");
      src->loop = true;
      src->Play();
    } else if (!on && src->isPlaying()) {
      src->Stop();
    }
  }
  // Particle systems are touched only when the state flips, while the sound is checked on every
  // call.
  if (on == sliding_) return;
  sliding_ = on;
  for (const auto& d : dust)
    if (eng::ParticleSystem* ps = d.Get()) {
      if (on) ps->Play();
      else ps->Stop();
    }
}

void SkidEffects::OnDisable() { Set(false, 0); }

void SkidEffects::Reflect(eng::TypeBuilder<SkidEffects>& t) {
  t.Field("dust", &SkidEffects::dust).Field("skidSound", &SkidEffects::skidSound).Field("minSpeed", &SkidEffects::minSpeed);
}

}  // namespace kits
