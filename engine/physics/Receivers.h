// Internal: handing a contact or trigger callback to the components of an object, safely
// while handlers create, destroy, enable or disable things.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace eng::detail {

/// The object and all its parents are active and none of them is being destroyed.
inline bool ReceiverLive(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    if (!g.activeInHierarchy() || g.IsDestroyPending()) return false;
  }
  return true;
}

/// Calls `fn(component)` on every enabled, live component of `go`. The component list is
/// copied into `scratch` first (as ids, appended and trimmed back, so nested calls share it).
template <typename F>
void ForEachReceiver(GameObject& go, std::vector<ObjectId>& scratch, F&& fn) {
  if (!ReceiverLive(go)) return;
  const size_t base = scratch.size();
  // Component 0 is the transform, which never handles contacts.
  const auto& comps = go.components();
  // Only types that handle a contact or trigger callback are called (most parts of a car or
  // a crate handle none; a step has thousands of touching pairs).
  for (size_t i = 1; i < comps.size(); ++i)
    if (comps[i]->Type().callbacks & kReceivesContacts) scratch.push_back(comps[i]->GetInstanceID());
  const size_t end = scratch.size();
  for (size_t i = base; i < end; ++i) {
    auto* c = static_cast<Component*>(ObjectTable::Resolve(scratch[i]));
    if (!c || !c->enabled() || c->IsDestroyPending() || !ReceiverLive(go)) continue;
    fn(*c);
  }
  scratch.resize(base);
}

}  // namespace eng::detail
