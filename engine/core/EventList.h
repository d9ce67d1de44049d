// Actions bound in a scene file ({target, component, method, argument}) plus listeners added
// in code, run in order when the event fires (button clicks, animation events).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace eng {

struct PersistentCall {
  Ref<Object> target;     // the object whose component is called
  std::string component;  // registered type name
  std::string method;
  MethodArg argument;
};

class EventList {
 public:
  std::vector<PersistentCall> calls;

  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners();
  /// Runs the bound calls, then the listeners. A call whose target is gone is skipped.
  void Invoke() const;
  /// Whether some bound call names `Type.Method` (the script runner presses buttons by it).
  bool Binds(const std::string& component, const std::string& method) const;
  /// Whether some bound call names `Type.Method` with an argument written as `argument`
  /// (a number, true/false, the text, or the name or path of the argument object).
  bool Binds(const std::string& component, const std::string& method, const std::string& argument) const;
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

template <>
struct FieldTraits<EventList> {
  static constexpr const char* name = "event";
  static void Write(const EventList& v, Json& out, const WriteContext& ctx);
  static bool Read(EventList& v, const Json& in, ReadContext& ctx);
  static void Copy(const EventList& s, EventList& d, const RemapTable& remap);
};

}  // namespace eng
