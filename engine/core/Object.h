// Base of every engine object (game objects and components) and the handle that refers to one.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class Object;

/// Index plus generation in the object table; a stale id resolves to nothing.
struct ObjectId {
  uint32_t index = 0;  // 0 is never used: an empty id
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr bool Empty() const { return index == 0; }
};

struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

/// The table every live object is registered in. Freed slots bump their generation.
class ObjectTable {
 public:
  static ObjectId Add(Object* object);
  static void Remove(ObjectId id);
  static Object* Resolve(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static size_t LiveCount();

 private:
  using Slot = ObjectSlot;
  static inline std::vector<Slot> slots_ = std::vector<Slot>(1);  // slot 0 stays empty
  static inline std::vector<uint32_t> free_;
};

class Object {
 public:
  Object() : id_(ObjectTable::Add(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { ObjectTable::Remove(id_); }

  ObjectId GetInstanceID() const { return id_; }
  /// True once Destroy has been asked for (the object lives until the end of the frame).
  bool IsDestroyPending() const { return destroyPending_; }

 protected:
  friend class Engine;
  friend class GameObject;
  bool destroyPending_ = false;

 private:
  ObjectId id_;
};

/// A handle to an object or component. Tests false once the target is destroyed,
/// also after its scene was unloaded; never dangles.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->GetInstanceID() : ObjectId{}) {}
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.Id()) {}

  T* Get() const { return static_cast<T*>(ObjectTable::Resolve(id_)); }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferencing a destroyed or empty reference");
    return p;
  }
  T& operator*() const { return *operator->(); }
  ObjectId Id() const { return id_; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace eng
