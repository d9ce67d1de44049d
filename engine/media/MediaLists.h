// The media components that are active and enabled now, in the order they became so: what the
// media module advances each frame and what a renderer walks.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Animation;
class Animator;
class ParticleSystem;
class MeshRenderer;
class LineRenderer;

template <typename T>
class LiveList {
 public:
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), Ref<T>(item)) == items_.end()) items_.emplace_back(item);
  }
  void Remove(T* item) {
    ObjectId id = static_cast<const Object*>(item)->GetInstanceID();
    std::erase_if(items_, [id](const Ref<T>& r) { return r.Id() == id; });
  }
  /// The live members (copied, so callers may enable and disable components meanwhile).
  std::vector<T*> Items() const {
    std::vector<T*> out;
    out.reserve(items_.size());
    for (const Ref<T>& r : items_)
      if (T* t = r.Get()) out.push_back(t);
    return out;
  }
  void Clear() { items_.clear(); }
  size_t size() const { return items_.size(); }

 private:
  std::vector<Ref<T>> items_;
};

struct MediaLists {
  static inline LiveList<Animation> animations;
  static inline LiveList<Animator> animators;
  static inline LiveList<ParticleSystem> particleSystems;
  static inline LiveList<MeshRenderer> meshRenderers;
  static inline LiveList<LineRenderer> lineRenderers;
};

}  // namespace eng
