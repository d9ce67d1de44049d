/*
 * Keeps one list of voices behind a mutex, filled for the sources and read by Render. StartVoice
 * adds a voice and a play record; Update copies the sources' current settings into the voices and
 * drops the finished ones; Render mixes voices into three buses and those into the output. Update
 * moves the playback positions itself only when neither a device nor a capture does it through
 * Render. A voice that ends is flagged first and dropped by the next Update. The mutex is not
 * recursive, so a function holding it must not call another one that locks.
 */
#include "engine/media/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"

namespace eng {
namespace {

struct Voice {
  uint64_t id = 0;
  ObjectId source;
  std::string sourcePath;
  std::shared_ptr<const AudioClip> clip;
  double position = 0;  // in clip frames
  float volumeScale = 1;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  bool sourcePaused = false;
  bool mute = false;
  bool ignoreListenerPause = false;
  int priority = 128;
  bool finished = false;

  // A held voice keeps its position: it is neither mixed nor advanced, unlike a muted one, which
  // plays on unheard.
  bool Held(bool listenerPaused) const { return sourcePaused || (listenerPaused && !ignoreListenerPause); }
};

constexpr int kBuses = 3;

/// Each bus's share of the mix before the limiter: the effects lead, the engine note sits
/// under them and the music under both, so together they rarely reach the limiter at all.
constexpr float kBusHeadroom[kBuses] = {0.8f, 0.32f, 0.3f};  // Effects, Music, Engine
/// Loud effects push the music and the engine note down by up to this share.
constexpr float kDuckDepth = 0.45f;
constexpr float kDuckFullAt = 0.35f;  // the effects' level that ducks fully
constexpr float kDuckRelease = 0.3f;  // seconds for the duck to let go
constexpr float kLimiterRelease = 0.2f;

struct State {
  std::mutex mutex;
  std::vector<Voice> voices;
  std::vector<AudioPlayRecord> record;
  bool deviceDriven = false;
  int outputRate = 48000;
  uint64_t nextId = 1;
  float busVolume[kBuses] = {1, 1, 1};
  std::vector<float> bus[kBuses];  // this buffer's stereo mix of each bus
  float duckLevel = 0;             // follows the effects bus' peaks
  float limiterLevel = 0;          // follows the mix' peaks
  AudioSystem::Capture capture;
  double captureDebt = 0;          // output frames owed to the capture (under one)
};

State& S() {
  static State s;
  return s;
}

// Moves a voice on by clip frames and handles its end: a loop wraps and keeps the overshoot, so
// position 103 in a 100-frame clip becomes 3, and any other voice is marked finished. An empty
// clip finishes at once.
void Advance(Voice& v, double clipFrames) {
  const double length = v.clip ? v.clip->frames() : 0;
  if (length <= 0) {
    v.finished = true;
    return;
  }
  v.position += clipFrames;
  if (v.position >= length) {
    if (v.loop) v.position = std::fmod(v.position, length);
    else v.finished = true;
  }
}

/// The voices that are mixed: the most important (lowest priority number) ones first.
std::vector<Voice*> Audible(std::vector<Voice>& voices, bool listenerPaused) {
  // These pointers lead into the voices vector, so they hold only while the mutex is held and
  // nothing is added or erased.
  std::vector<Voice*> live;
  for (Voice& v : voices)
    if (!v.finished && !v.Held(listenerPaused)) live.push_back(&v);
  // Ties keep the start order, so among equal priorities the older voices hold the places. Muted
  // voices take up places as well.
  std::stable_sort(live.begin(), live.end(), [](const Voice* a, const Voice* b) { return a->priority < b->priority; });
  if (live.size() > static_cast<size_t>(AudioSystem::kMaxAudibleVoices)) live.resize(AudioSystem::kMaxAudibleVoices);
  return live;
}

}  // namespace

void AudioSystem::StartVoice(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale) {
  // The library's clip is shared only when the name leads to this very object; another clip of the
  // same name must not play in its place.
  std::shared_ptr<const AudioClip> shared = AudioClips::Find(clip.name);
  if (!shared || shared.get() != &clip) {
    // A clip made outside the library: keep our own copy alive while it plays.
    shared = std::make_shared<AudioClip>(clip);
  }
  Voice v;
  v.source = source.GetInstanceID();
  v.sourcePath = source.gameObject().Path();
  v.clip = std::move(shared);
  v.volumeScale = volumeScale;
  v.volume = source.volume * volumeScale;
  v.pitch = source.pitch;
  v.loop = !oneShot && source.loop;
  v.oneShot = oneShot;
  v.mute = source.mute;
  v.ignoreListenerPause = source.ignoreListenerPause;
  v.priority = source.priority;
  AudioPlayRecord rec{Time::frameCount(), Time::time(), clip.name, v.sourcePath, v.volume, oneShot, v.loop};
  std::lock_guard lock(S().mutex);
  // A new main voice replaces the source's previous one, so there is at most one per source, while
  // one-shots pile up.
  if (!oneShot)
    std::erase_if(S().voices, [&](const Voice& o) { return o.source == v.source && !o.oneShot; });
  v.id = S().nextId++;
  S().voices.push_back(std::move(v));
  S().record.push_back(std::move(rec));
}

void AudioSystem::StopVoices(const AudioSource& source, bool oneShotsToo) {
  ObjectId id = source.GetInstanceID();
  std::lock_guard lock(S().mutex);
  std::erase_if(S().voices, [&](const Voice& v) { return v.source == id && (oneShotsToo || !v.oneShot); });
}

void AudioSystem::SetSourcePaused(const AudioSource& source, bool paused) {
  ObjectId id = source.GetInstanceID();
  std::lock_guard lock(S().mutex);
  for (Voice& v : S().voices)
    if (v.source == id && !v.oneShot) v.sourcePaused = paused;
}

// One-shots count too. A voice held by the listener still counts, since only the source's own
// pause is looked at.
bool AudioSystem::IsPlaying(const AudioSource& source) {
  ObjectId id = source.GetInstanceID();
  std::lock_guard lock(S().mutex);
  for (const Voice& v : S().voices)
    if (v.source == id && !v.finished && !v.sourcePaused) return true;
  return false;
}

float AudioSystem::TimeOf(const AudioSource& source) {
  ObjectId id = source.GetInstanceID();
  std::lock_guard lock(S().mutex);
  for (const Voice& v : S().voices)
    if (v.source == id && !v.oneShot && v.clip && v.clip->sampleRate > 0)
      return static_cast<float>(v.position / v.clip->sampleRate);
  return 0;
}

void AudioSystem::Update(float seconds) {
  const bool listenerPaused = AudioListener::pause();
  int captureFrames = 0;
  {
  std::lock_guard lock(S().mutex);
  // With a capture, the Render call below moves the voices on; advancing them here as well would
  // move them twice per frame.
  const bool mixedHere = S().capture && !S().deviceDriven;
  for (Voice& v : S().voices) {
    auto* src = dynamic_cast<AudioSource*>(ObjectTable::Resolve(v.source));
    if (!src) {
      v.finished = true;
      continue;
    }
    v.volume = src->volume * v.volumeScale;
    v.mute = src->mute;
    v.priority = src->priority;
    v.ignoreListenerPause = src->ignoreListenerPause;
    if (!v.oneShot) {
      v.pitch = src->pitch;
      v.loop = src->loop;
    }
    if (!S().deviceDriven && !mixedHere && !v.Held(listenerPaused) && v.clip)
      Advance(v, static_cast<double>(seconds) * v.clip->sampleRate * std::max(0.0f, v.pitch));
  }
  std::erase_if(S().voices, [](const Voice& v) { return v.finished; });
  if (mixedHere && seconds > 0) {
    S().captureDebt += static_cast<double>(seconds) * S().outputRate;
    // Whole frames only, with the fraction carried over. At 48000 Hz a step of 1/70 s is 685.71
    // frames: 685 now, and 0.71 is owed to the next Update.
    captureFrames = static_cast<int>(S().captureDebt);
    S().captureDebt -= captureFrames;
  }
  }
  if (captureFrames <= 0) return;
  // Mixed outside the lock's scope above (Render takes it), handed over outside it too.
  static thread_local std::vector<float> block;
  // Render adds to its buffer, so the reused block has to be zeroed first.
  block.assign(static_cast<size_t>(2 * captureFrames), 0.0f);
  Render(block.data(), captureFrames);
  Capture sink;
  {
    std::lock_guard lock(S().mutex);
    // Copied under the lock but called after it, so the sink may itself call functions here that
    // lock, even SetCapture.
    sink = S().capture;
  }
  if (sink) sink(block.data(), captureFrames);
}

void AudioSystem::SetCapture(Capture sink) {
  std::lock_guard lock(S().mutex);
  S().capture = std::move(sink);
  S().captureDebt = 0;
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
  const int b = static_cast<int>(bus);
  if (b < 0 || b >= kBuses) return;
  std::lock_guard lock(S().mutex);
  // A clamp alone would let NaN through, so any value that is not finite becomes full level.
  S().busVolume[b] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

float AudioSystem::busVolume(AudioBus bus) {
  const int b = static_cast<int>(bus);
  if (b < 0 || b >= kBuses) return 0;
  std::lock_guard lock(S().mutex);
  return S().busVolume[b];
}

void AudioSystem::Render(float* out, int frames) {
  if (!out || frames <= 0) return;
  const bool listenerPaused = AudioListener::pause();
  const float master = AudioListener::volume();
  std::lock_guard lock(S().mutex);
  State& st = S();
  const double outRate = st.outputRate;
  for (std::vector<float>& b : st.bus) b.assign(static_cast<size_t>(2 * frames), 0.0f);
  std::vector<Voice*> audible = Audible(st.voices, listenerPaused);
  for (Voice& v : st.voices) {
    if (v.finished || v.Held(listenerPaused) || !v.clip) continue;
    const AudioClip& clip = *v.clip;
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output moves 0.91875
    // frames each time. A negative pitch stands still.
    const double step = clip.sampleRate * std::max(0.0f, v.pitch) / outRate;
    bool mixed = std::find(audible.begin(), audible.end(), &v) != audible.end();
    float gain = v.mute ? 0.0f : v.volume;
    // Voices past the limit, muted or at zero volume skip the mixing but move on by the whole
    // buffer, so they are at the right place when heard again.
    if (!mixed || gain <= 0) {
      Advance(v, step * frames);
      continue;
    }
    const int busIndex = std::clamp(static_cast<int>(clip.bus), 0, kBuses - 1);
    float* into = st.bus[busIndex].data();
    const int length = clip.frames();
    const int ch = std::max(1, clip.channels);
    for (int i = 0; i < frames && !v.finished; ++i) {
      int a = static_cast<int>(v.position);
      float f = static_cast<float>(v.position - a);
      // Interpolation needs the following frame: at the last one a loop reads frame 0, which
      // carries it over the join, and a single play repeats the last frame.
      int b = a + 1 < length ? a + 1 : (v.loop ? 0 : a);
      float l0 = clip.samples[a * ch], l1 = clip.samples[b * ch];
      float left = l0 + (l1 - l0) * f, right = left;
      if (ch >= 2) {
        float r0 = clip.samples[a * ch + 1], r1 = clip.samples[b * ch + 1];
        right = r0 + (r1 - r0) * f;
      }
      into[2 * i] += left * gain;
      into[2 * i + 1] += right * gain;
      Advance(v, step);
    }
  }
  // The buses together: headroom, the player's levels, the duck and the limiter.
  float level[kBuses];
  // Levels are looked up by bus number, so kBusHeadroom must keep the order of AudioBus; the fixed
  // indexes below rely on that order too.
  for (int b = 0; b < kBuses; ++b) level[b] = kBusHeadroom[b] * st.busVolume[b] * master;
  const float duckFall = std::exp(-1.0f / (kDuckRelease * static_cast<float>(outRate)));
  const float limiterFall = std::exp(-1.0f / (kLimiterRelease * static_cast<float>(outRate)));
  const float* fx = st.bus[static_cast<int>(AudioBus::Effects)].data();
  const float* music = st.bus[static_cast<int>(AudioBus::Music)].data();
  const float* engine = st.bus[static_cast<int>(AudioBus::Engine)].data();
  for (int i = 0; i < frames; ++i) {
    float mix[2];
    const float fxPeak = std::max(std::fabs(fx[2 * i]), std::fabs(fx[2 * i + 1])) * level[0];
    // Jumps up at once and falls slowly. At a level of 0.175, half of kDuckFullAt, the duck is 1 -
    // 0.45 * 0.5 = 0.775.
    st.duckLevel = std::max(fxPeak, st.duckLevel * duckFall);
    const float duck = 1.0f - kDuckDepth * std::min(1.0f, st.duckLevel / kDuckFullAt);
    for (int c = 0; c < 2; ++c) {
      float x = fx[2 * i + c] * level[0] + (music[2 * i + c] * level[1] + engine[2 * i + c] * level[2]) * duck;
      // An infinity would never decay out of limiterLevel and would hold the gain at zero, so it
      // becomes silence here.
      mix[c] = std::isfinite(x) ? x : 0.0f;
    }
    const float peak = std::max(std::fabs(mix[0]), std::fabs(mix[1]));
    // The level is never below the current peak, so a mix of 1.2 is scaled by 0.89 / 1.2, about
    // 0.74, down to the ceiling. Both sides share one gain, which keeps the stereo balance.
    st.limiterLevel = std::max(peak, st.limiterLevel * limiterFall);
    const float gain = st.limiterLevel > kCeiling ? kCeiling / st.limiterLevel : 1.0f;
    out[2 * i] += mix[0] * gain;
    out[2 * i + 1] += mix[1] * gain;
  }
}

std::function<void(float*, int)> AudioSystem::DeviceCallback() {
  return [](float* out, int frames) { AudioSystem::Render(out, frames); };
}

void AudioSystem::SetDeviceDriven(bool driven) {
  std::lock_guard lock(S().mutex);
  // While this is set, Update leaves the positions alone and feeds no capture.
  S().deviceDriven = driven;
}

void AudioSystem::SetOutputSampleRate(int rate) {
  std::lock_guard lock(S().mutex);
  if (rate > 0) S().outputRate = rate;
}

int AudioSystem::outputSampleRate() {
  std::lock_guard lock(S().mutex);
  return S().outputRate;
}

std::vector<AudioPlayRecord> AudioSystem::played() {
  std::lock_guard lock(S().mutex);
  return S().record;
}

void AudioSystem::ClearRecord() {
  std::lock_guard lock(S().mutex);
  S().record.clear();
}

std::vector<AudioVoiceInfo> AudioSystem::voices() {
  const bool listenerPaused = AudioListener::pause();
  std::lock_guard lock(S().mutex);
  std::vector<Voice*> audible = Audible(S().voices, listenerPaused);
  std::vector<AudioVoiceInfo> out;
  for (Voice& v : S().voices) {
    if (v.finished) continue;
    AudioVoiceInfo info;
    info.clip = v.clip ? v.clip->name : "";
    info.source = v.sourcePath;
    info.position = v.clip && v.clip->sampleRate > 0 ? static_cast<float>(v.position / v.clip->sampleRate) : 0;
    info.volume = v.volume;
    info.oneShot = v.oneShot;
    info.loop = v.loop;
    info.paused = v.Held(listenerPaused);
    info.muted = v.mute;
    info.priority = v.priority;
    info.audible = !v.mute && std::find(audible.begin(), audible.end(), &v) != audible.end();
    out.push_back(std::move(info));
  }
  return out;
}

// Muted voices and those past the audible limit are counted too.
int AudioSystem::PlayingCount(const std::string& clip) {
  const bool listenerPaused = AudioListener::pause();
  std::lock_guard lock(S().mutex);
  int n = 0;
  for (const Voice& v : S().voices)
    if (!v.finished && !v.Held(listenerPaused) && v.clip && v.clip->name == clip) ++n;
  return n;
}

// The output rate and the capture sink are left as they were set.
void AudioSystem::Reset() {
  std::lock_guard lock(S().mutex);
  S().voices.clear();
  S().record.clear();
  S().deviceDriven = false;
  S().duckLevel = S().limiterLevel = 0;
  for (float& v : S().busVolume) v = 1;
}

}  // namespace eng
