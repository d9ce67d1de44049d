/*
 * Manages the slots behind object handles: adding reuses a freed slot before growing the list, and
 * removing bumps the generation so older ids stop matching.
 */
#include "engine/core/Object.h"

namespace eng {

ObjectId ObjectTable::Add(Object* object) {
  auto& s = slots_;
  auto& f = free_;
  uint32_t index;
  if (!f.empty()) {
    index = f.back();
    f.pop_back();
  } else {
    index = static_cast<uint32_t>(s.size());
    s.push_back(Slot{});
  }
  s[index].object = object;
  return {index, s[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  auto& s = slots_;
  // Stops a repeated removal from putting one index on the free list twice.
  if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
  s[id.index].object = nullptr;
  s[id.index].generation++;
  free_.push_back(id.index);
}

size_t ObjectTable::LiveCount() {
  size_t n = 0;
  for (auto& slot : slots_)
    if (slot.object) ++n;
  return n;
}

}  // namespace eng
