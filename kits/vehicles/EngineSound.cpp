#include "kits/vehicles/EngineSound.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSynth.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace kits {

void EngineSound::AddClip() {
  if (eng::AudioClips::Has("vehicle_engine")) return;
  eng::AudioClips::AddMaker("vehicle_engine", [] {
    // One second of a four-stroke drone at 40 Hz firing (whole cycles, so the loop is seamless):
    // a pulse train rich in harmonics, a little rasp, softened by a low-pass.
    const int rate = eng::AudioSynth::kSampleRate;
    std::vector<float> s(rate);
    const float f = 40.0f;
    for (int i = 0; i < rate; ++i) {
      float t = static_cast<float>(i) / rate;
      float phase = std::fmod(t * f, 1.0f);
      float pulse = std::exp(-phase * 9.0f) * 2.0f - 0.45f;  // a sharp rise and a decay per firing
      float hum = 0.35f * std::sin(2 * eng::kPi * f * 2 * t) + 0.15f * std::sin(2 * eng::kPi * f * 3 * t);
      s[i] = 0.4f * pulse + hum;
    }
    eng::AudioSynth::AddTone(s, 0, {.frequency = 1, .duration = 1.0f, .wave = eng::Waveform::Noise, .volume = 0.06f,
                                    .attack = 0, .release = 0});
    // Low-pass twice round the loop so its end meets its start.
    float y = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (float& v : s) {
        y += 0.25f * (v - y);
        if (pass == 1) v = y * 0.8f;
      }
    s.resize(rate);
    eng::AudioSynth::Limit(s);
    return eng::AudioSynth::Clip("vehicle_engine", std::move(s), eng::AudioBus::Engine);
  });
}

void EngineSound::Start() {
  auto* src = GetComponent<eng::AudioSource>();
  if (!src) return;
  src->clip = eng::AudioClipRef("vehicle_engine");
  src->loop = true;
  src->volume = idleVolume;
  src->pitch = idlePitch;
  src->Play();
}

void EngineSound::Update() {
  auto* src = GetComponent<eng::AudioSource>();
  DrivableVehicle* v = DrivableVehicle::On(gameObject());
  if (!src || !v) {
    if (!warned_)
      eng::Debug::LogError("EngineSound on '" + gameObject().name() + "' needs " +
                           (src ? "a drivable vehicle" : "an AudioSource") + " on its object: it stays silent");
    warned_ = true;
    return;
  }
  float rpm = std::clamp(v->EngineSpeed(), 0.0f, 1.0f);
  src->pitch = idlePitch + (topPitch - idlePitch) * rpm;
  src->volume = idleVolume + (topVolume - idleVolume) * rpm;
}

void EngineSound::Reflect(eng::TypeBuilder<EngineSound>& t) {
  t.Field("idlePitch", &EngineSound::idlePitch)
      .Field("topPitch", &EngineSound::topPitch)
      .Field("idleVolume", &EngineSound::idleVolume)
      .Field("topVolume", &EngineSound::topVolume);
}

}  // namespace kits
