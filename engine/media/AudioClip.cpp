/*
 * A library of audio clips by name, and the references that components hold to them. A clip is
 * registered either finished or as a maker function, which runs the first time Find() is asked for
 * it. A reference made from a name stays just a name until shared() fetches the clip, so loading a
 * scene checks names without making any sound.
 */
#include "engine/media/AudioClip.h"

#include <cmath>
#include <map>

#include "engine/media/AudioStock.h"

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

}  // namespace

// The library is consulted here, so a name has to be registered before the reference is built.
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
  // Outside the library a shared name is not enough; both must point to the same clip object.
  return clip_ == o.clip_;
}

void AudioClips::Add(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  // Copied out first, because the next statement moves the clip away while using its name as the
  // key. An entry already under that name is replaced.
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
    // The clip takes the name it was registered under, whatever its maker called it.
    if (made) made->name = name;
    // If the maker returns null, nothing is kept and the next Find() runs it again.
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
  if (Has("click")) return;  // listed once per run; each is made when first played
  stock::AddSounds();
  stock::AddMusic();
}

const std::vector<std::string>& AudioClips::MusicClips() { return stock::MusicNames(); }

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
  // Built aside and tested first, so an unknown name reports an error and leaves v as it was.
  AudioClipRef ref(name);
  if (!ref) {
    ctx.error = "unknown audio clip '" + name + "'";
    return false;
  }
  v = ref;
  return true;
}

}  // namespace eng
