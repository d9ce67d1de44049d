// Small sound synthesis helpers for the stock clips: tones, noise and envelopes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/media/AudioClip.h"

namespace eng {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct ToneParams {
  float frequency = 440;  ///< Hz at the start
  float endFrequency = 0; ///< Hz at the end; 0 keeps the start frequency
  float duration = 0.2f;  ///< seconds
  Waveform wave = Waveform::Sine;
  float volume = 0.5f;
  float attack = 0.005f;  ///< seconds of fade-in
  float release = 0.05f;  ///< seconds of fade-out at the end
  float decay = 0;        ///< exponential decay rate per second (bells); 0 holds
};

class AudioSynth {
 public:
  static constexpr int kSampleRate = 44100;
  /// Mixes a tone into `samples` (mono, `rate` samples a second) starting at `startSeconds`,
  /// growing the buffer.
  static void AddTone(std::vector<float>& samples, float startSeconds, const ToneParams& tone, int rate = kSampleRate);
  static std::shared_ptr<AudioClip> Clip(const std::string& name, std::vector<float> samples,
                                         AudioBus bus = AudioBus::Effects, int rate = kSampleRate);
  /// Keeps every sample within -1..1.
  static void Limit(std::vector<float>& samples);
  /// Scales the samples so the loudest is `peak` (silence stays silent): the stock sounds
  /// share a few peak levels, so no event drowns another.
  static void Normalize(std::vector<float>& samples, float peak);
  /// One-pole filters at `hertz` (a noise burst made dull or thin).
  static void LowPass(std::vector<float>& samples, float hertz, int rate = kSampleRate);
  static void HighPass(std::vector<float>& samples, float hertz, int rate = kSampleRate);
  /// A loop of `frames` samples: what rings on past its end is added to its start, so a
  /// note's tail carries over the join instead of being cut (a seamless loop).
  static void FoldLoop(std::vector<float>& samples, size_t frames);
  /// The frequency of a note number (69 is A4, 440 Hz; one step a semitone).
  static float Note(int number);
};

}  // namespace eng
