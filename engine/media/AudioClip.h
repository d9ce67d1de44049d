// Sounds as PCM samples made by code when first played, kept in a library by name; scene
// files and components refer to them by that name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace eng {

/// The mixer's groups, each with its own level: the player's sound volume sets Effects and
/// Engine, the music volume Music. The engine note sits under the effects.
enum class AudioBus { Effects, Music, Engine };

class AudioClip {
 public:
  std::string name;
  AudioBus bus = AudioBus::Effects;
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

  /// The clip, made now if it was not yet (a library clip is made when first used).
  const AudioClip* get() const { return shared().get(); }
  const std::shared_ptr<const AudioClip>& shared() const;
  /// There is such a clip (made or not).
  explicit operator bool() const { return clip_ != nullptr || inLibrary_; }
  /// The name asked for (also when no such clip is loaded); empty for no clip.
  const std::string& name() const { return name_; }
  bool operator==(const AudioClipRef& o) const;

 private:
  std::string name_;
  bool inLibrary_ = false;  // named after a clip of the library, made when first used
  mutable std::shared_ptr<const AudioClip> clip_;
};

/// The clips of the run, by name.
class AudioClips {
 public:
  using Maker = std::function<std::shared_ptr<AudioClip>()>;
  /// Adds or replaces a clip under its name.
  static void Add(std::shared_ptr<AudioClip> clip);
  /// Adds or replaces a clip made by `make` when it is first asked for (synthesis is not
  /// paid for at start-up, nor for sounds a run never plays).
  static void AddMaker(const std::string& name, Maker make);
  static bool Has(const std::string& name);
  /// The clip of that name, made now if it was not yet; null for an unknown name.
  static std::shared_ptr<const AudioClip> Find(const std::string& name);
  static std::vector<std::string> Names();
  /// Lists the game's stock sounds once (each made when first played, AudioSounds.cpp and
  /// AudioMusic.cpp): the events' one-shots ("click", "coin", "fuel", "hit", "splash", "win",
  /// "fail", "countdown", "low_fuel", ...), the seamless loops "engine_hum", "crowd" and
  /// "skid", and the music loops ("music_menu" and one per mode, see MusicClips()).
  static void AddStandardClips();
  /// The names of the music loops: the menus' first, then one per mode.
  static const std::vector<std::string>& MusicClips();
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
