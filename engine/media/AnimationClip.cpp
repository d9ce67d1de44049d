/*
 * Loads animation clips from JSON and applies them to an object and its descendants.
 * LoadAnimationClipAsset reads a file through the reflected fields and caches the result by name.
 * Sample finds the two keys around the given time for each track, blends them and writes the
 * outcome to the target. Both duration and Sample need keys in time order, so SortKeys has to run
 * first on clips whose keys may be unordered.
 */
#include "engine/media/AnimationClip.h"

#include <algorithm>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/media/MeshRenderer.h"

namespace eng {
namespace {

/// The keys around `t`: index of the last key at or before t, and the blend to the next.
void Segment(const std::vector<AnimationKey>& keys, float t, size_t& i, float& blend) {
  i = 0;
  blend = 0;
  if (keys.empty() || t <= keys.front().time) return;
  // Handling the end here guarantees that a next key exists for the span below.
  if (t >= keys.back().time) {
    i = keys.size() - 1;
    return;
  }
  while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
  float span = keys[i + 1].time - keys[i].time;
  // With keys at 0, 1 and 3 s, t = 2 gives index 1 and blend (2 - 1) / 2 = 0.5.
  blend = span > 0 ? (t - keys[i].time) / span : 0;
}

// Colours every material of a renderer if there is one. Otherwise the first component with a
// reflected Color field named "color" takes it, passed as JSON because the component's type is
// known only through reflection.
void ApplyColor(GameObject& go, Color c) {
  if (auto* r = go.GetComponent<Renderer>()) {
    for (Material& m : r->sharedMaterials()) m.color = c;
    return;
  }
  for (auto& comp : go.components()) {
    const FieldInfo* f = comp->Type().FindField("color");
    if (!f || f->typeName != std::string(FieldTraits<Color>::name)) continue;
    Json j;
    FieldTraits<Color>::Write(c, j, {});
    ReadContext ctx;
    f->read(comp.get(), j, ctx);
    return;
  }
}

}  // namespace

// The caller gets a copy, so changing it leaves the cached clip as loaded. Failures are not
// cached, and a later call reads the file again.
bool LoadAnimationClipAsset(const std::string& name, AnimationClip& out, std::string& error) {
  static std::map<std::string, AnimationClip> loaded;
  if (auto it = loaded.find(name); it != loaded.end()) {
    out = it->second;
    return true;
  }
  std::string path = File::Join(File::Join(Application::assetsPath(), "animations"), name + ".json");
  std::string readError;
  auto text = File::ReadAllText(path, &readError);
  if (!text) {
    error = "animation clip '" + name + "': " + path + ": " + readError;
    return false;
  }
  AnimationClip c;
  try {
    Json doc = Json::parse(*text);
    ReadContext ctx;
    if (!doc.is_object() || !TypeOf<AnimationClip>().Read(&c, doc, ctx)) {
      error = path + ": " + (ctx.error.empty() ? "not an animation clip" : ctx.error);
      return false;
    }
  } catch (const std::exception& e) {
    error = path + ": not valid JSON: " + e.what();
    return false;
  }
  // "gates/open" becomes "open"; without a slash, npos + 1 wraps to 0 and the whole name is used.
  if (c.name.empty()) c.name = name.substr(name.find_last_of('/') + 1);
  c.asset = name;
  out = loaded.emplace(name, std::move(c)).first->second;
  return true;
}

// A set length wins over the keys: a longer one holds the last pose, a shorter one cuts the clip
// off.
float AnimationClip::duration() const {
  if (length > 0) return length;
  float end = 0;
  for (const AnimationTrack& t : tracks)
    if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
  return end;
}

// The stable sort keeps keys of equal time in written order, so two keys at the same moment
// mid-clip make a jump from the first to the second.
void AnimationClip::SortKeys() {
  for (AnimationTrack& t : tracks)
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
}

void AnimationClip::Sample(GameObject& root, float time) const {
  time = std::clamp(time, 0.0f, duration());
  for (const AnimationTrack& track : tracks) {
    if (track.keys.empty()) continue;
    GameObject* go = &root;
    if (!track.path.empty()) {
      Transform* t = root.transform().Find(track.path);
      // A track whose object is not found is skipped, and the others still play.
      if (!t) continue;
      go = &t->gameObject();
    }
    size_t i;
    float blend;
    Segment(track.keys, time, i, blend);
    const AnimationKey& a = track.keys[i];
    // At the last key both ends are the same key, so the blend has no effect.
    const AnimationKey& b = track.keys[std::min(i + 1, track.keys.size() - 1)];
    if (track.stepped) blend = 0;
    Transform& tr = go->transform();
    switch (track.property) {
      case AnimatedProperty::Position: tr.SetLocalPosition(Vec3::Lerp(a.value, b.value, blend)); break;
      // Angles are blended axis by axis, so 350 to 10 degrees turns back through 180 rather than
      // 20 degrees forward.
      case AnimatedProperty::Rotation: tr.SetLocalEulerAngles(Vec3::Lerp(a.value, b.value, blend)); break;
      case AnimatedProperty::Scale: tr.SetLocalScale(Vec3::Lerp(a.value, b.value, blend)); break;
      case AnimatedProperty::Active:
        // SetActive is called only on a change, not on every sample.
        if (go->activeSelf() != a.active) go->SetActive(a.active);
        break;
      case AnimatedProperty::Color: ApplyColor(*go, Color::Lerp(a.color, b.color, blend)); break;
    }
  }
}

void AnimationKey::Reflect(TypeBuilder<AnimationKey>& t) {
  t.Field("time", &AnimationKey::time)
      .Field("value", &AnimationKey::value)
      .Field("color", &AnimationKey::color)
      .Field("active", &AnimationKey::active);
}

void AnimationTrack::Reflect(TypeBuilder<AnimationTrack>& t) {
  t.Field("path", &AnimationTrack::path)
      .Field("property", &AnimationTrack::property)
      .Field("stepped", &AnimationTrack::stepped)
      .Field("keys", &AnimationTrack::keys);
}

// These names are the keys in clip files, so renaming one breaks existing files. `asset` is left
// out because the loader sets it.
void AnimationClip::Reflect(TypeBuilder<AnimationClip>& t) {
  t.Field("name", &AnimationClip::name)
      .Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("tracks", &AnimationClip::tracks);
}

}  // namespace eng
