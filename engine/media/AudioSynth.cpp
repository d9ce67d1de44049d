#include "engine/media/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

void AudioSynth::AddTone(std::vector<float>& samples, float startSeconds, const ToneParams& t) {
  const int start = static_cast<int>(startSeconds * kSampleRate);
  const int count = static_cast<int>(t.duration * kSampleRate);
  if (count <= 0) return;
  if (static_cast<int>(samples.size()) < start + count) samples.resize(start + count, 0.0f);
  const float f1 = t.endFrequency > 0 ? t.endFrequency : t.frequency;
  double phase = 0;
  uint32_t noise = 0x9E3779B9u ^ static_cast<uint32_t>(t.frequency * 1000);
  for (int i = 0; i < count; ++i) {
    float s = static_cast<float>(i) / kSampleRate;
    float f = Lerp(t.frequency, f1, static_cast<float>(i) / count);
    phase += f / kSampleRate;
    phase -= std::floor(phase);
    float p = static_cast<float>(phase);
    float v = 0;
    switch (t.wave) {
      case Waveform::Sine: v = std::sin(2 * kPi * p); break;
      case Waveform::Square: v = p < 0.5f ? 1.0f : -1.0f; break;
      case Waveform::Triangle: v = 4 * std::fabs(p - 0.5f) - 1; break;
      case Waveform::Saw: v = 2 * p - 1; break;
      case Waveform::Noise:
        noise = noise * 1664525u + 1013904223u;
        v = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
        break;
    }
    float env = 1;
    if (t.attack > 0 && s < t.attack) env = s / t.attack;
    float left = t.duration - s;
    if (t.release > 0 && left < t.release) env = std::min(env, left / t.release);
    if (t.decay > 0) env *= std::exp(-t.decay * s);
    samples[start + i] += v * env * t.volume;
  }
}

std::shared_ptr<AudioClip> AudioSynth::Clip(const std::string& name, std::vector<float> samples, AudioBus bus) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->bus = bus;
  clip->sampleRate = kSampleRate;
  clip->channels = 1;
  Limit(samples);
  clip->samples = std::move(samples);
  return clip;
}

void AudioSynth::Limit(std::vector<float>& samples) {
  for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
}

void AudioSynth::Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 1e-6f) return;
  const float k = peak / loudest;
  for (float& s : samples) s *= k;
}

namespace {
float OnePoleFactor(float hertz) {
  return 1.0f - std::exp(-2 * kPi * std::max(1.0f, hertz) / AudioSynth::kSampleRate);
}
}  // namespace

void AudioSynth::LowPass(std::vector<float>& samples, float hertz) {
  const float a = OnePoleFactor(hertz);
  float y = 0;
  for (float& s : samples) s = y += a * (s - y);
}

void AudioSynth::HighPass(std::vector<float>& samples, float hertz) {
  const float a = OnePoleFactor(hertz);
  float low = 0;
  for (float& s : samples) {
    low += a * (s - low);
    s -= low;
  }
}

void AudioSynth::FoldLoop(std::vector<float>& samples, size_t frames) {
  if (frames == 0) return;
  for (size_t i = frames; i < samples.size(); ++i) samples[i % frames] += samples[i];
  samples.resize(frames, 0.0f);
}

float AudioSynth::Note(int number) { return 440.0f * std::pow(2.0f, static_cast<float>(number - 69) / 12.0f); }

}  // namespace eng
