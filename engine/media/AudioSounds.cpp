// The events' sounds, made by the synthesiser. Each one-shot is brought to one of a few peak
// levels (loud for what the player must not miss, soft for the interface), so the mix can
// rely on them.
#include <cmath>

#include "engine/media/AudioStock.h"
#include "engine/media/AudioSynth.h"

namespace eng::stock {
namespace {

constexpr float kLoud = 0.8f;    // win, fail, hit, splash
constexpr float kMedium = 0.6f;  // coin, fuel, checkpoint, warnings
constexpr float kSoft = 0.4f;    // interface clicks, ticks

using Samples = std::vector<float>;

float N(int note) { return AudioSynth::Note(note); }

// Note numbers used below.
constexpr int C4 = 60, E4 = 64, F4 = 65, G4 = 67, A4 = 69, C5 = 72, E5 = 76, G5 = 79, B5 = 83, C6 = 84,
              E6 = 88;

std::shared_ptr<AudioClip> OneShot(const std::string& name, Samples s, float peak) {
  AudioSynth::Normalize(s, peak);
  return AudioSynth::Clip(name, std::move(s));
}

/// Noise shaped by filters, for bursts (hits, splashes, skids).
Samples Noise(float seconds, float volume, float attack, float decay, float low, float high) {
  Samples s;
  AudioSynth::AddTone(s, 0, {.frequency = 7, .duration = seconds, .wave = Waveform::Noise, .volume = volume,
                             .attack = attack, .release = seconds * 0.3f, .decay = decay});
  if (high > 0) AudioSynth::HighPass(s, high);
  if (low > 0) AudioSynth::LowPass(s, low);
  return s;
}

void Mix(Samples& into, const Samples& from, float at = 0, float gain = 1) {
  const size_t start = static_cast<size_t>(at * AudioSynth::kSampleRate);
  if (into.size() < start + from.size()) into.resize(start + from.size(), 0.0f);
  for (size_t i = 0; i < from.size(); ++i) into[start + i] += from[i] * gain;
}

std::shared_ptr<AudioClip> Click() {
  // A short wooden tick: a falling blip over a breath of noise.
  Samples s;
  AudioSynth::AddTone(s, 0, {.frequency = 1400, .endFrequency = 700, .duration = 0.035f, .volume = 0.8f, .attack = 0.001f,
                             .release = 0.02f, .decay = 60});
  Mix(s, Noise(0.02f, 0.3f, 0.0005f, 150, 0, 2500));
  return OneShot("click", std::move(s), kSoft);
}

std::shared_ptr<AudioClip> Coin() {
  Samples s;
  AudioSynth::AddTone(s, 0, {.frequency = N(B5), .duration = 0.07f, .wave = Waveform::Square, .volume = 0.2f});
  AudioSynth::AddTone(s, 0, {.frequency = N(B5), .duration = 0.07f, .wave = Waveform::Triangle, .volume = 0.3f});
  AudioSynth::AddTone(s, 0.07f, {.frequency = N(E6), .duration = 0.35f, .wave = Waveform::Square, .volume = 0.2f, .decay = 7});
  AudioSynth::AddTone(s, 0.07f, {.frequency = N(E6) * 2, .duration = 0.3f, .volume = 0.15f, .decay = 10});
  AudioSynth::LowPass(s, 7000);
  return OneShot("coin", std::move(s), kMedium);
}

std::shared_ptr<AudioClip> Fuel() {
  // Glugs rising as the tank fills, then a bright bell.
  Samples s;
  for (int i = 0; i < 4; ++i)
    AudioSynth::AddTone(s, i * 0.07f, {.frequency = 220.0f + 90.0f * i, .endFrequency = 420.0f + 120.0f * i,
                                       .duration = 0.06f, .volume = 0.5f, .attack = 0.004f, .release = 0.02f});
  AudioSynth::AddTone(s, 0.3f, {.frequency = N(G5), .duration = 0.5f, .volume = 0.45f, .decay = 6});
  AudioSynth::AddTone(s, 0.3f, {.frequency = N(G5) * 2.01f, .duration = 0.4f, .volume = 0.15f, .decay = 9});
  return OneShot("fuel", std::move(s), kMedium);
}

std::shared_ptr<AudioClip> Hit() {
  // A thump, a crunch and the clank of a barrier: low sweep, noise, inharmonic rings.
  Samples s;
  AudioSynth::AddTone(s, 0, {.frequency = 140, .endFrequency = 45, .duration = 0.3f, .volume = 0.9f, .attack = 0.001f, .decay = 12});
  Mix(s, Noise(0.25f, 0.6f, 0.001f, 20, 3000, 0));
  AudioSynth::AddTone(s, 0.005f, {.frequency = 523, .duration = 0.4f, .volume = 0.2f, .attack = 0.001f, .decay = 14});
  AudioSynth::AddTone(s, 0.005f, {.frequency = 1231, .duration = 0.3f, .volume = 0.12f, .attack = 0.001f, .decay = 20});
  return OneShot("hit", std::move(s), kLoud);
}

std::shared_ptr<AudioClip> Splash() {
  // The slap of the surface, the rush of water and a few drops falling back.
  Samples s = Noise(0.9f, 0.8f, 0.01f, 4.5f, 1800, 120);
  Mix(s, Noise(0.15f, 0.6f, 0.002f, 25, 0, 1500));
  uint32_t r = 12345;
  for (int i = 0; i < 7; ++i) {
    r = r * 1664525u + 1013904223u;
    const float f = 900.0f + static_cast<float>(r >> 20) * 0.5f;
    AudioSynth::AddTone(s, 0.25f + 0.08f * i, {.frequency = f, .endFrequency = f * 1.8f, .duration = 0.05f, .volume = 0.15f,
                                               .attack = 0.002f, .release = 0.03f});
  }
  return OneShot("splash", std::move(s), kLoud);
}

/// A bright voice for the jingles: a triangle with a touch of square, plucked.
void Jingle(Samples& s, float at, float freq, float len, float volume, float decay) {
  AudioSynth::AddTone(s, at, {.frequency = freq, .duration = len, .wave = Waveform::Triangle, .volume = volume, .decay = decay});
  AudioSynth::AddTone(s, at, {.frequency = freq, .duration = len, .wave = Waveform::Square, .volume = volume * 0.25f,
                              .decay = decay * 1.5f + 2});
}

std::shared_ptr<AudioClip> Win() {
  // Up the major chord, then the chord rings with the octave on top and a cymbal.
  Samples s;
  const int run[4] = {C5, E5, G5, C6};
  for (int i = 0; i < 4; ++i) Jingle(s, i * 0.11f, N(run[i]), 0.14f, 0.5f, 0);
  for (int n : {C5, E5, G5, C6}) Jingle(s, 0.46f, N(n), 1.1f, 0.3f, 2.5f);
  AudioSynth::AddTone(s, 0.46f, {.frequency = N(C4) / 2, .duration = 0.9f, .volume = 0.5f, .decay = 3});
  Mix(s, Noise(1.0f, 0.25f, 0.002f, 4, 0, 5000), 0.46f);
  AudioSynth::LowPass(s, 9000);
  return OneShot("win", std::move(s), kLoud);
}

std::shared_ptr<AudioClip> Fail() {
  // Three falling steps and a long sagging note: the sad trombone of a lost level.
  Samples s;
  const int steps[3] = {G4, F4 + 1, F4};
  for (int i = 0; i < 3; ++i)
    AudioSynth::AddTone(s, i * 0.3f, {.frequency = N(steps[i]), .duration = 0.28f, .wave = Waveform::Saw, .volume = 0.4f,
                                      .attack = 0.02f, .release = 0.06f});
  Samples last;
  AudioSynth::AddTone(last, 0, {.frequency = N(E4), .endFrequency = N(E4) * 0.94f, .duration = 0.9f, .wave = Waveform::Saw,
                                .volume = 0.4f, .attack = 0.02f, .release = 0.3f});
  // A slow wobble on the last note.
  for (size_t i = 0; i < last.size(); ++i)
    last[i] *= 0.75f + 0.25f * std::sin(2 * kPi * 5.0f * static_cast<float>(i) / AudioSynth::kSampleRate);
  Mix(s, last, 0.9f);
  AudioSynth::LowPass(s, 1600);
  return OneShot("fail", std::move(s), kLoud);
}

std::shared_ptr<AudioClip> Countdown() {
  // One tick a second: the clip loops while the last seconds of a timed level run.
  Samples s;
  AudioSynth::AddTone(s, 0, {.frequency = 1320, .duration = 0.07f, .volume = 0.6f, .attack = 0.001f, .decay = 30});
  AudioSynth::AddTone(s, 0, {.frequency = 660, .duration = 0.09f, .wave = Waveform::Triangle, .volume = 0.4f, .attack = 0.001f,
                             .decay = 25});
  AudioSynth::Normalize(s, kMedium);
  s.resize(AudioSynth::kSampleRate, 0.0f);
  return AudioSynth::Clip("countdown", std::move(s));
}

std::shared_ptr<AudioClip> LowFuel() {
  // A two-tone alarm, soft enough to repeat every two seconds.
  Samples s;
  for (int i = 0; i < 2; ++i) {
    AudioSynth::AddTone(s, i * 0.28f, {.frequency = 988, .duration = 0.12f, .wave = Waveform::Square, .volume = 0.2f});
    AudioSynth::AddTone(s, i * 0.28f + 0.13f, {.frequency = 740, .duration = 0.12f, .wave = Waveform::Square, .volume = 0.2f});
  }
  AudioSynth::LowPass(s, 3500);
  return OneShot("low_fuel", std::move(s), kMedium);
}

std::shared_ptr<AudioClip> Beep(const std::string& name, float freq, float duration) {
  Samples s;
  AudioSynth::AddTone(s, 0, {.frequency = freq, .duration = duration, .volume = 0.5f});
  return OneShot(name, std::move(s), kMedium);
}

std::shared_ptr<AudioClip> Chime() {
  Samples s;
  AudioSynth::AddTone(s, 0, {.frequency = N(E6), .duration = 0.8f, .volume = 0.4f, .release = 0.1f, .decay = 5});
  AudioSynth::AddTone(s, 0.08f, {.frequency = N(B5) * 2, .duration = 0.7f, .volume = 0.25f, .release = 0.1f, .decay = 6});
  return OneShot("chime", std::move(s), kMedium);
}

std::shared_ptr<AudioClip> Park() {
  Samples s;
  AudioSynth::AddTone(s, 0, {.frequency = N(G5), .duration = 0.12f, .volume = 0.4f});
  AudioSynth::AddTone(s, 0.12f, {.frequency = N(C6), .duration = 0.3f, .volume = 0.4f, .decay = 6});
  return OneShot("park", std::move(s), kMedium);
}

std::shared_ptr<AudioClip> Horn() {
  Samples s;
  AudioSynth::AddTone(s, 0, {.frequency = 400, .duration = 0.4f, .wave = Waveform::Square, .volume = 0.2f});
  AudioSynth::AddTone(s, 0, {.frequency = 500, .duration = 0.4f, .wave = Waveform::Square, .volume = 0.2f});
  AudioSynth::LowPass(s, 2500);
  return OneShot("horn", std::move(s), kMedium);
}

/// Blends the last `blend` samples into the first ones and drops them, so a loop of noise
/// joins without a jump.
void JoinLoop(Samples& s, size_t blend) {
  if (s.size() <= 2 * blend) return;
  for (size_t i = 0; i < blend; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(blend);
    s[i] = s[i] * w + s[s.size() - blend + i] * (1 - w);
  }
  s.resize(s.size() - blend);
}

std::shared_ptr<AudioClip> Skid() {
  // A tyre's squeal, looped while wheels slide: a warbling whistle over hiss.
  const float len = 1.0f;
  Samples s = Noise(len + 0.05f, 0.4f, 0, 0, 4000, 800);
  Samples squeal;
  AudioSynth::AddTone(squeal, 0, {.frequency = 1500, .duration = len + 0.05f, .wave = Waveform::Triangle, .volume = 0.3f,
                                  .attack = 0, .release = 0});
  for (size_t i = 0; i < squeal.size(); ++i)
    squeal[i] *= 0.7f + 0.3f * std::sin(2 * kPi * 7.0f * static_cast<float>(i) / AudioSynth::kSampleRate);
  Mix(s, squeal);
  JoinLoop(s, AudioSynth::kSampleRate / 20);
  AudioSynth::Normalize(s, kMedium);
  return AudioSynth::Clip("skid", std::move(s));
}

/// A loop whose tones all complete whole cycles over its length, so it repeats without a click.
std::shared_ptr<AudioClip> EngineHum() {
  Samples s;
  const float len = 1.0f;
  AudioSynth::AddTone(s, 0, {.frequency = 55, .duration = len, .wave = Waveform::Saw, .volume = 0.25f, .attack = 0, .release = 0});
  AudioSynth::AddTone(s, 0, {.frequency = 110, .duration = len, .wave = Waveform::Sine, .volume = 0.2f, .attack = 0, .release = 0});
  AudioSynth::AddTone(s, 0, {.frequency = 165, .duration = len, .wave = Waveform::Triangle, .volume = 0.1f, .attack = 0, .release = 0});
  // A slow throb: 4 whole beats per second.
  for (size_t i = 0; i < s.size(); ++i)
    s[i] *= 0.8f + 0.2f * std::sin(2 * kPi * 4.0f * static_cast<float>(i) / AudioSynth::kSampleRate);
  return AudioSynth::Clip("engine_hum", std::move(s), AudioBus::Engine);
}

std::shared_ptr<AudioClip> Crowd() {
  Samples s;
  const float len = 2.0f;
  AudioSynth::AddTone(s, 0, {.frequency = 1, .duration = len, .wave = Waveform::Noise, .volume = 0.3f, .attack = 0, .release = 0});
  // Smooth the noise into a murmur and let it swell a little (whole cycles over the loop).
  float y = 0;
  for (float& v : s) {
    y += 0.08f * (v - y);
    v = y;
  }
  for (size_t i = 0; i < s.size(); ++i)
    s[i] *= 2.5f * (0.75f + 0.25f * std::sin(2 * kPi * 1.5f * static_cast<float>(i) / AudioSynth::kSampleRate));
  JoinLoop(s, AudioSynth::kSampleRate / 20);
  return AudioSynth::Clip("crowd", std::move(s));
}

}  // namespace

void AddSounds() {
  AudioClips::AddMaker("click", Click);
  AudioClips::AddMaker("coin", Coin);
  AudioClips::AddMaker("fuel", Fuel);
  AudioClips::AddMaker("hit", Hit);
  AudioClips::AddMaker("splash", Splash);
  AudioClips::AddMaker("win", Win);
  AudioClips::AddMaker("fail", Fail);
  AudioClips::AddMaker("countdown", Countdown);
  AudioClips::AddMaker("low_fuel", LowFuel);
  AudioClips::AddMaker("beep", [] { return Beep("beep", 880, 0.15f); });
  AudioClips::AddMaker("chime", Chime);
  AudioClips::AddMaker("park", Park);
  AudioClips::AddMaker("horn", Horn);
  AudioClips::AddMaker("skid", Skid);
  AudioClips::AddMaker("engine_hum", EngineHum);
  AudioClips::AddMaker("crowd", Crowd);
}

}  // namespace eng::stock
