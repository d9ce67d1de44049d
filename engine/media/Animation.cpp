/*
 * Plays one clip at a time by keeping its index, the time within it and a playing flag. Enabling
 * adds the component to the shared MediaLists::animations, and Advance then moves the time on and
 * lets the clip write its pose to the object. Disabling removes it and stops playback.
 */
#include "engine/media/Animation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/MediaLists.h"

namespace eng {

void Animation::Awake() {
  for (AnimationClip& c : clips) c.SortKeys();
}

void Animation::OnEnable() {
  MediaLists::animations.Add(this);
  // A clip already started by a Play call is not restarted.
  if (playAutomatically && !clip.empty() && !playing_) Play(clip);
}

void Animation::OnDisable() {
  MediaLists::animations.Remove(this);
  playing_ = false;
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

// A clip of the same name is replaced in its slot, so current_ keeps pointing at the right entry.
void Animation::AddClip(AnimationClip c) {
  c.SortKeys();
  for (AnimationClip& existing : clips)
    if (existing.name == c.name) {
      existing = std::move(c);
      return;
    }
  clips.push_back(std::move(c));
}

// Without a default clip the first one is played; with no clips at all the named Play warns and
// returns false.
bool Animation::Play() {
  if (clip.empty() && !clips.empty()) return Play(clips.front().name);
  return Play(clip);
}

bool Animation::Play(const std::string& name) {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name != name) continue;
    current_ = static_cast<int>(i);
    time_ = 0;
    playing_ = true;
    // Applies the first pose at once instead of waiting for the next Advance.
    clips[i].Sample(gameObject(), 0);
    return true;
  }
  Debug::LogWarning("The animation '" + name + "' could not be played on '" + gameObject().name() +
                    "' because it has no such clip");
  return false;
}

void Animation::Stop() { playing_ = false; }

bool Animation::IsPlaying(const std::string& name) const {
  return playing_ && current_ >= 0 && current_ < static_cast<int>(clips.size()) && clips[current_].name == name;
}

void Animation::Advance(float scaledDelta, float unscaledDelta) {
  if (!playing_ || current_ < 0 || current_ >= static_cast<int>(clips.size())) return;
  const AnimationClip& c = clips[current_];
  time_ += unscaledTime ? unscaledDelta : scaledDelta;
  float d = c.duration();
  // In a 2 s loop, 1.9 s plus 0.3 s wraps to 0.2 s. Otherwise the time stops at the end, and the
  // Sample below still applies the final pose.
  if (c.loop && d > 0) {
    time_ = std::fmod(time_, d);
  } else if (time_ >= d) {
    time_ = d;
    playing_ = false;
  }
  c.Sample(gameObject(), time_);
}

void Animation::Reflect(TypeBuilder<Animation>& t) {
  t.Field("clips", &Animation::clips)
      .Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("unscaledTime", &Animation::unscaledTime)
      .Method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
      .Method("Stop", &Animation::Stop);
}

}  // namespace eng
