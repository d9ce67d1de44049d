// Keyframed animation of an object and its children: local position, rotation (Euler
// degrees), scale, active flag and colour. Clips are plain data in scene files.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"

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

  float duration() const;
  /// Puts the animated properties of `root` and its children at `time` seconds (clamped
  /// to the clip). Colour goes to the object's mesh renderer materials, else to the first
  /// component with a reflected "color" field (UI images and texts).
  void Sample(GameObject& root, float time) const;
  /// Sorts every track's keys by time (clips written out of order still play right).
  void SortKeys();
  static void Reflect(TypeBuilder<AnimationClip>& t);
};

}  // namespace eng
