// Sounds as PCM samples made by code at start-up, kept in a library by name; scene files and
// components refer to them by that name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace eng {

class AudioClip {
 public:
  std::string name;
  int sampleRate = 44100;
  int channels = 1;            ///< 1 mono, 2 stereo (interleaved)
  std::vector<float> samples;  ///< -1..1

  int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

/// A clip field: the clip's name plus the loaded clip. An unknown name in code stays empty
/// (playing it logs a warning); in a scene file it is a load error.
class AudioClipRef {
 public:
  AudioClipRef() = default;
  AudioClipRef(std::nullptr_t) {}
  AudioClipRef(const std::string& name);
  AudioClipRef(const char* name) : AudioClipRef(std::string(name ? name : "")) {}
  AudioClipRef(std::shared_ptr<const AudioClip> clip);

  const AudioClip* get() const { return clip_.get(); }
  const std::shared_ptr<const AudioClip>& shared() const { return clip_; }
  explicit operator bool() const { return clip_ != nullptr; }
  /// The name asked for (also when no such clip is loaded); empty for no clip.
  const std::string& name() const { return name_; }
  bool operator==(const AudioClipRef& o) const { return name_ == o.name_ && clip_ == o.clip_; }

 private:
  std::string name_;
  std::shared_ptr<const AudioClip> clip_;
};

/// The clips of the run, by name.
class AudioClips {
 public:
  /// Adds or replaces a clip under its name.
  static void Add(std::shared_ptr<AudioClip> clip);
  static std::shared_ptr<const AudioClip> Find(const std::string& name);
  static std::vector<std::string> Names();
  /// Makes the game's stock sounds once: "beep", "click", "chime", "coin", "win", "fail",
  /// "hit", "skid", "horn", "countdown", "park", "engine_hum" and "crowd" (both loop
  /// seamlessly) and "music" (a looping tune).
  static void AddStandardClips();
};

template <>
struct FieldTraits<AudioClipRef> {
  static constexpr const char* name = "audio clip";
  static void Write(const AudioClipRef& v, Json& out, const WriteContext&) {
    if (v.name().empty()) out = nullptr;
    else out = v.name();
  }
  static bool Read(AudioClipRef& v, const Json& in, ReadContext& ctx);
  static void Copy(const AudioClipRef& s, AudioClipRef& d, const RemapTable&) { d = s; }
};

}  // namespace eng
