// Keyframed animation of an object and its children: local position, rotation (Euler
// degrees), scale, active flag and colour. Clips are plain data, written inline in scene
// files or kept in files of their own under assets/animations and named from there.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace eng {

class GameObject;

enum class AnimatedProperty { Position, Rotation, Scale, Active, Color };

struct AnimationKey {
  static constexpr bool kIsRecord = true;
  float time = 0;
  Vec3 value;                     ///< Position, Rotation (Euler degrees) and Scale
  Color color = Color::White();   ///< Color
  bool active = true;             ///< Active
  static void Reflect(TypeBuilder<AnimationKey>& t);
};

/// One property of one object. `path` names a child below the animated object
/// ("Body/Door"; empty: the object itself). Keys are in time order.
struct AnimationTrack {
  static constexpr bool kIsRecord = true;
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  /// Values jump from key to key instead of blending (the active flag always jumps).
  bool stepped = false;
  std::vector<AnimationKey> keys;
  static void Reflect(TypeBuilder<AnimationTrack>& t);
};

struct AnimationClip {
  static constexpr bool kIsRecord = true;
  std::string name;
  /// Seconds; 0 means "until the last key".
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  /// Read from assets/animations/<asset>.json (scene files name it); empty when inline.
  std::string asset;

  float duration() const;
  /// Puts the animated properties of `root` and its children at `time` seconds (clamped
  /// to the clip). Colour goes to the object's mesh renderer materials, else to the first
  /// component with a reflected "color" field (UI images and texts).
  void Sample(GameObject& root, float time) const;
  /// Sorts every track's keys by time (clips written out of order still play right).
  void SortKeys();
  static void Reflect(TypeBuilder<AnimationClip>& t);
};

/// A clip file under assets/animations (read once per run); its `name` defaults to the
/// file's own name. False and an error naming the file when it is missing or wrong.
bool LoadAnimationClipAsset(const std::string& name, AnimationClip& out, std::string& error);

/// A clip in a list of clips is written inline or as the name of its file
/// (`"clips": ["parkingjam/PointerPulse"]`); scene files are written back the same way.
template <>
struct FieldTraits<AnimationClip> {
  static constexpr const char* name = "record";
  static void Write(const AnimationClip& v, Json& out, const WriteContext& ctx) {
    if (ctx.sceneFile && !v.asset.empty()) out = v.asset;
    else out = TypeOf<AnimationClip>().Write(&v, ctx);
  }
  static bool Read(AnimationClip& v, const Json& in, ReadContext& ctx) {
    if (in.is_string()) return LoadAnimationClipAsset(in.get<std::string>(), v, ctx.error);
    if (!in.is_object()) return false;
    v.asset.clear();
    return TypeOf<AnimationClip>().Read(&v, in, ctx);
  }
  static void Copy(const AnimationClip& s, AnimationClip& d, const RemapTable& remap) {
    TypeOf<AnimationClip>().Copy(&s, &d, remap);
    d.asset = s.asset;
  }
};

}  // namespace eng
