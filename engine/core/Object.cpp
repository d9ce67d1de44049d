#include "engine/core/Object.h"

namespace eng {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 stays empty
  return slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
  static std::vector<uint32_t> free;
  return free;
}

ObjectId ObjectTable::Add(Object* object) {
  auto& s = Slots();
  auto& f = FreeList();
  uint32_t index;
  if (!f.empty()) {
    index = f.back();
    f.pop_back();
  } else {
    index = static_cast<uint32_t>(s.size());
    s.push_back({});
  }
  s[index].object = object;
  return {index, s[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  auto& s = Slots();
  if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
  s[id.index].object = nullptr;
  s[id.index].generation++;
  FreeList().push_back(id.index);
}

size_t ObjectTable::LiveCount() {
  size_t n = 0;
  for (auto& slot : Slots())
    if (slot.object) ++n;
  return n;
}

}  // namespace eng
