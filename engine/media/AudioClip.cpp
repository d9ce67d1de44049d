#include "engine/media/AudioClip.h"

#include <cmath>
#include <map>

#include "engine/media/AudioSynth.h"

namespace eng {
namespace {

/// A clip of the library: made by its maker when first asked for, then kept.
struct Entry {
  AudioClips::Maker make;
  std::shared_ptr<const AudioClip> clip;
};

std::map<std::string, Entry>& Library() {
  static std::map<std::string, Entry> clips;
  return clips;
}

// Note frequencies (Hz) used by the stock sounds.
constexpr float kC4 = 261.63f, kE4 = 329.63f, kG4 = 392.0f, kA4 = 440.0f, kC5 = 523.25f, kE5 = 659.25f,
                kG5 = 783.99f, kB5 = 987.77f, kC6 = 1046.5f, kE6 = 1318.5f;

std::shared_ptr<AudioClip> Beep(const std::string& name, float freq, float duration) {
  std::vector<float> s;
  AudioSynth::AddTone(s, 0, {.frequency = freq, .duration = duration, .wave = Waveform::Sine, .volume = 0.5f});
  return AudioSynth::Clip(name, std::move(s));
}

/// A loop whose tones all complete whole cycles over its length, so it repeats without a click.
std::shared_ptr<AudioClip> EngineHum() {
  std::vector<float> s;
  const float len = 1.0f;
  AudioSynth::AddTone(s, 0, {.frequency = 55, .duration = len, .wave = Waveform::Saw, .volume = 0.25f, .attack = 0, .release = 0});
  AudioSynth::AddTone(s, 0, {.frequency = 110, .duration = len, .wave = Waveform::Sine, .volume = 0.2f, .attack = 0, .release = 0});
  AudioSynth::AddTone(s, 0, {.frequency = 165, .duration = len, .wave = Waveform::Triangle, .volume = 0.1f, .attack = 0, .release = 0});
  // A slow throb: 4 whole beats per second.
  for (size_t i = 0; i < s.size(); ++i)
    s[i] *= 0.8f + 0.2f * std::sin(2 * kPi * 4.0f * static_cast<float>(i) / AudioSynth::kSampleRate);
  return AudioSynth::Clip("engine_hum", std::move(s));
}

std::shared_ptr<AudioClip> Crowd() {
  std::vector<float> s;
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
  // Blend the end into the start so the loop joins without a jump.
  const size_t blend = AudioSynth::kSampleRate / 20;
  for (size_t i = 0; i < blend; ++i) {
    float w = static_cast<float>(i) / blend;
    s[i] = s[i] * w + s[s.size() - blend + i] * (1 - w);
  }
  s.resize(s.size() - blend);
  return AudioSynth::Clip("crowd", std::move(s));
}

std::shared_ptr<AudioClip> Music() {
  std::vector<float> s;
  const float beat = 0.25f;
  const float melody[16] = {kC5, kE5, kG5, kE5, kA4, kC5, kE5, kC5, kG4, kB5 / 2, kE5, kG4,
                            kC5, kE5, kG5, kC6};
  for (int i = 0; i < 16; ++i)
    AudioSynth::AddTone(s, i * beat, {.frequency = melody[i], .duration = beat * 0.9f, .wave = Waveform::Triangle,
                                      .volume = 0.25f, .attack = 0.01f, .release = 0.06f});
  const float bass[4] = {kC4 / 2, kA4 / 4, kG4 / 2, kC4 / 2};
  for (int i = 0; i < 4; ++i)
    AudioSynth::AddTone(s, i * beat * 4, {.frequency = bass[i], .duration = beat * 4, .wave = Waveform::Sine,
                                          .volume = 0.3f, .attack = 0.02f, .release = 0.1f});
  s.resize(static_cast<size_t>(16 * beat * AudioSynth::kSampleRate), 0.0f);
  return AudioSynth::Clip("music", std::move(s));
}

}  // namespace

AudioClipRef::AudioClipRef(const std::string& name) : name_(name), inLibrary_(!name.empty() && AudioClips::Has(name)) {}

AudioClipRef::AudioClipRef(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
  if (clip_) name_ = clip_->name;
}

const std::shared_ptr<const AudioClip>& AudioClipRef::shared() const {
  if (!clip_ && inLibrary_) clip_ = AudioClips::Find(name_);
  return clip_;
}

bool AudioClipRef::operator==(const AudioClipRef& o) const {
  if (name_ != o.name_) return false;
  // Two names of the library are the same clip, made or not.
  if (inLibrary_ || o.inLibrary_) return inLibrary_ == o.inLibrary_;
  return clip_ == o.clip_;
}

void AudioClips::Add(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  const std::string name = clip->name;
  Library()[name] = {nullptr, std::move(clip)};
}

void AudioClips::AddMaker(const std::string& name, Maker make) {
  if (make) Library()[name] = {std::move(make), nullptr};
}

bool AudioClips::Has(const std::string& name) { return Library().count(name) > 0; }

std::shared_ptr<const AudioClip> AudioClips::Find(const std::string& name) {
  auto it = Library().find(name);
  if (it == Library().end()) return nullptr;
  Entry& e = it->second;
  if (!e.clip && e.make) {
    std::shared_ptr<AudioClip> made = e.make();
    if (made) made->name = name;
    e.clip = std::move(made);
  }
  return e.clip;
}

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> out;
  for (auto& [n, c] : Library()) out.push_back(n);
  return out;
}

void AudioClips::AddStandardClips() {
  if (Has("beep")) return;  // listed once per run; each is made when first played
  AddMaker("beep", [] { return Beep("beep", 880, 0.15f); });
  AddMaker("countdown", [] { return Beep("countdown", 660, 0.12f); });
  AddMaker("click", [] {
    std::vector<float> s;
    AudioSynth::AddTone(s, 0, {.frequency = 2000, .duration = 0.03f, .wave = Waveform::Square, .volume = 0.3f, .attack = 0, .release = 0.02f});
    return AudioSynth::Clip("click", std::move(s));
  });
  AddMaker("chime", [] {
    std::vector<float> s;
    AudioSynth::AddTone(s, 0, {.frequency = kE6, .duration = 0.8f, .volume = 0.4f, .release = 0.1f, .decay = 5});
    AudioSynth::AddTone(s, 0.08f, {.frequency = kB5 * 2, .duration = 0.7f, .volume = 0.25f, .release = 0.1f, .decay = 6});
    return AudioSynth::Clip("chime", std::move(s));
  });
  AddMaker("coin", [] {
    std::vector<float> s;
    AudioSynth::AddTone(s, 0, {.frequency = kB5, .duration = 0.08f, .wave = Waveform::Square, .volume = 0.25f});
    AudioSynth::AddTone(s, 0.08f, {.frequency = kE6, .duration = 0.25f, .wave = Waveform::Square, .volume = 0.25f, .decay = 8});
    return AudioSynth::Clip("coin", std::move(s));
  });
  AddMaker("win", [] {
    std::vector<float> s;
    const float notes[4] = {kC5, kE5, kG5, kC6};
    for (int i = 0; i < 4; ++i)
      AudioSynth::AddTone(s, i * 0.15f, {.frequency = notes[i], .duration = i == 3 ? 0.6f : 0.16f,
                                         .wave = Waveform::Triangle, .volume = 0.4f, .decay = i == 3 ? 2.0f : 0.0f});
    return AudioSynth::Clip("win", std::move(s));
  });
  AddMaker("fail", [] {
    std::vector<float> s;
    const float notes[3] = {kG4, kE4, kC4};
    for (int i = 0; i < 3; ++i)
      AudioSynth::AddTone(s, i * 0.25f, {.frequency = notes[i], .endFrequency = i == 2 ? kC4 * 0.9f : 0,
                                         .duration = i == 2 ? 0.5f : 0.24f, .wave = Waveform::Saw, .volume = 0.3f});
    return AudioSynth::Clip("fail", std::move(s));
  });
  AddMaker("hit", [] {
    std::vector<float> s;
    AudioSynth::AddTone(s, 0, {.frequency = 1, .duration = 0.2f, .wave = Waveform::Noise, .volume = 0.5f, .attack = 0, .decay = 18});
    AudioSynth::AddTone(s, 0, {.frequency = 120, .endFrequency = 50, .duration = 0.25f, .volume = 0.6f, .attack = 0, .decay = 10});
    return AudioSynth::Clip("hit", std::move(s));
  });
  AddMaker("skid", [] {
    std::vector<float> s;
    AudioSynth::AddTone(s, 0, {.frequency = 1, .duration = 0.6f, .wave = Waveform::Noise, .volume = 0.25f, .attack = 0.02f, .release = 0.2f});
    AudioSynth::AddTone(s, 0, {.frequency = 1800, .endFrequency = 1400, .duration = 0.6f, .wave = Waveform::Triangle, .volume = 0.15f, .release = 0.2f});
    return AudioSynth::Clip("skid", std::move(s));
  });
  AddMaker("horn", [] {
    std::vector<float> s;
    AudioSynth::AddTone(s, 0, {.frequency = 400, .duration = 0.4f, .wave = Waveform::Square, .volume = 0.2f});
    AudioSynth::AddTone(s, 0, {.frequency = 500, .duration = 0.4f, .wave = Waveform::Square, .volume = 0.2f});
    return AudioSynth::Clip("horn", std::move(s));
  });
  AddMaker("park", [] {
    std::vector<float> s;
    AudioSynth::AddTone(s, 0, {.frequency = kG5, .duration = 0.12f, .volume = 0.4f});
    AudioSynth::AddTone(s, 0.12f, {.frequency = kC6, .duration = 0.3f, .volume = 0.4f, .decay = 6});
    return AudioSynth::Clip("park", std::move(s));
  });
  AddMaker("engine_hum", EngineHum);
  AddMaker("crowd", Crowd);
  AddMaker("music", Music);
}

bool FieldTraits<AudioClipRef>::Read(AudioClipRef& v, const Json& in, ReadContext& ctx) {
  if (in.is_null()) {
    v = nullptr;
    return true;
  }
  if (!in.is_string()) {
    ctx.error = "an audio clip is written as its name";
    return false;
  }
  std::string name = in.get<std::string>();
  if (name.empty()) {
    v = nullptr;
    return true;
  }
  AudioClipRef ref(name);
  if (!ref) {
    ctx.error = "unknown audio clip '" + name + "'";
    return false;
  }
  v = ref;
  return true;
}

}  // namespace eng
