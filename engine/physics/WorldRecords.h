// Small helpers both physics worlds keep their records with (colliders, bodies, joints in
// lists that know each record's index, and "dirty" lists of records to rebuild).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"

namespace eng::detail {

/// Hash of the chain of transforms from `t` up to (not including) `stop`: changes whenever
/// one of them moves or the chain itself changes. `reached` tells whether `stop` was met.
inline uint64_t ChainHash(const Transform* t, const Transform* stop, bool* reached = nullptr) {
  constexpr uint64_t kFnvOffset = 1469598103934665603ull;
  constexpr uint64_t kFnvPrime = 1099511628211ull;
  uint64_t h = kFnvOffset;
  for (; t && t != stop; t = t->parent()) {
    h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t))) * kFnvPrime;
    h = (h ^ t->version()) * kFnvPrime;
  }
  if (reached) *reached = (t == stop);
  return h;
}

/// Removes `x` from `v` (keeping the order of the rest), if it is there.
template <typename T>
void EraseValue(std::vector<T*>& v, T* x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}

/// Appends `x` to `v`, telling it its index there.
template <typename T>
void AddListed(std::vector<T*>& v, T* x) {
  x->listIndex = v.size();
  v.push_back(x);
}

/// Removes `x` from `v` by moving the last record into its place (records keep `listIndex`).
template <typename T>
void SwapRemove(std::vector<T*>& v, T* x) {
  T* last = v.back();
  v[x->listIndex] = last;
  last->listIndex = x->listIndex;
  v.pop_back();
}

/// Puts `r` on the list of records to rebuild, once.
template <typename T>
void MarkOnce(T* r, std::vector<T*>& dirty) {
  if (r->dirty) return;
  r->dirty = true;
  dirty.push_back(r);
}

}  // namespace eng::detail
