/*
 * Builds mono float samples in memory: tones are mixed over one another into a buffer, the buffer
 * can be filtered, levelled or folded into a loop, and the result is wrapped as a clip. The steps
 * work on the caller's vector and keep no state between calls. AddTone does not clip its sums,
 * while Clip limits them to -1..1, so overlapping tones may go over full scale until then and a
 * Normalize before Clip can bring them back undistorted.
 */
#include "engine/media/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

void AudioSynth::AddTone(std::vector<float>& samples, float startSeconds, const ToneParams& t, int rate) {
  const float fr = static_cast<float>(rate);
  const int start = static_cast<int>(startSeconds * fr);
  const int count = static_cast<int>(t.duration * fr);
  if (count <= 0 || start < 0) return;
  if (static_cast<int>(samples.size()) < start + count) samples.resize(start + count, 0.0f);
  const float f1 = t.endFrequency > 0 ? t.endFrequency : t.frequency;
  const int attackSamples = static_cast<int>(t.attack * fr), releaseSamples = static_cast<int>(t.release * fr);
  // The decay as a factor per sample: no exponential to take for each one.
  const double decayStep = t.decay > 0 ? std::exp(-static_cast<double>(t.decay) / fr) : 1.0;
  double decay = 1;
  // Cycles per sample, gliding from the start frequency to the end one.
  double step = t.frequency / fr;
  // Spread over all samples of the tone, so the step reaches the end frequency just as the tone
  // ends; 440 to 880 Hz in 0.2 s takes 8820 small steps.
  const double glide = (f1 - t.frequency) / fr / count;
  double phase = 0;
  // The seed comes from the frequency alone, so the same noise tone gives the same samples on
  // every run.
  uint32_t noise = 0x9E3779B9u ^ static_cast<uint32_t>(t.frequency * 1000);
  float* out = samples.data() + start;
  for (int i = 0; i < count; ++i) {
    phase += step;
    step += glide;
    if (phase >= 1.0) phase -= std::floor(phase);
    const float p = static_cast<float>(phase);
    float v = 0;
    switch (t.wave) {
      case Waveform::Sine: v = std::sin(2 * kPi * p); break;
      case Waveform::Square: v = p < 0.5f ? 1.0f : -1.0f; break;
      case Waveform::Triangle: v = 4 * std::fabs(p - 0.5f) - 1; break;
      case Waveform::Saw: v = 2 * p - 1; break;
      case Waveform::Noise:
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits give 0..2 after the division, so v runs from -1 to just under 1.
        v = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
        break;
    }
    float env = 1;
    if (i < attackSamples) env = static_cast<float>(i) / static_cast<float>(attackSamples);
    const int left = count - i;
    // The smaller ramp wins where a short tone's attack and release overlap, so the fade-out still
    // ends near zero.
    if (left < releaseSamples) env = std::min(env, static_cast<float>(left) / static_cast<float>(releaseSamples));
    out[i] += v * env * static_cast<float>(decay) * t.volume;
    decay *= decayStep;
  }
}

std::shared_ptr<AudioClip> AudioSynth::Clip(const std::string& name, std::vector<float> samples, AudioBus bus, int rate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->bus = bus;
  clip->sampleRate = rate;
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
float OnePoleFactor(float hertz, int rate) {
  return 1.0f - std::exp(-2 * kPi * std::max(1.0f, hertz) / static_cast<float>(rate));
}
}  // namespace

void AudioSynth::LowPass(std::vector<float>& samples, float hertz, int rate) {
  const float a = OnePoleFactor(hertz, rate);
  float y = 0;
  for (float& s : samples) s = y += a * (s - y);
}

void AudioSynth::HighPass(std::vector<float>& samples, float hertz, int rate) {
  const float a = OnePoleFactor(hertz, rate);
  float low = 0;
  for (float& s : samples) {
    // The running low part must follow the untouched sample before it is taken away from it.
    low += a * (s - low);
    s -= low;
  }
}

void AudioSynth::FoldLoop(std::vector<float>& samples, size_t frames) {
  if (frames == 0) return;
  // The modulo wraps a tail longer than the loop several times: with 4 frames, samples 4 and 8
  // both land on 0.
  for (size_t i = frames; i < samples.size(); ++i) samples[i % frames] += samples[i];
  samples.resize(frames, 0.0f);
}

float AudioSynth::Note(int number) { return 440.0f * std::pow(2.0f, static_cast<float>(number - 69) / 12.0f); }

}  // namespace eng
