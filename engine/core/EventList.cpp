/*
 * Fires, saves, loads and copies lists of calls bound by name to a component method. Read checks
 * the names against TypeRegistry and turns JSON references into objects. Invoke looks the
 * component and method up again at firing time, since a stored call holds the target object and
 * two names but no component pointer. Write and Copy pass references through the write context and
 * the remap table. Listeners added in code sit in a second list that is neither saved nor copied.
 */
#include "engine/core/EventList.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

// Ids count up from 1 and are not handed out again after a removal, so a stale id cannot remove a
// later listener.
int EventList::AddListener(std::function<void()> fn) {
  int id = nextId_++;
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void EventList::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void EventList::RemoveAllListeners() { listeners_.clear(); }

void EventList::Invoke() const {
  // Copies: a call may change this list (a scene load, a listener removing itself).
  auto calls = this->calls;
  // Because the copy is taken before the first bound call, a listener removed during this firing
  // still runs in it, and one added during it waits for the next Invoke.
  auto listeners = listeners_;
  for (const PersistentCall& c : calls) {
    GameObject* go = RefCast<GameObject>(c.target.Get());
    // A target that yields no GameObject is passed over silently; an unknown type, absent
    // component or absent method is logged below.
    if (!go) continue;
    const TypeInfo* type = TypeRegistry::Find(c.component);
    Component* comp = type ? go->GetComponentOfType(*type) : nullptr;
    // The lookup starts from the component's own type, because GetComponentOfType also accepts
    // types derived from the named one.
    const MethodInfo* m = comp ? comp->Type().FindMethod(c.method) : nullptr;
    if (!m) {
      Debug::LogError("Bound call " + c.component + "." + c.method + " on '" + go->name() +
                      "' has no target component");
      continue;
    }
    m->call(comp, c.argument);
  }
  for (auto& [id, fn] : listeners) fn();
}

bool EventList::Binds(const std::string& component, const std::string& method) const {
  for (const PersistentCall& c : calls)
    if (c.component == component && c.method == method) return true;
  return false;
}

bool EventList::Binds(const std::string& component, const std::string& method, const std::string& argument) const {
  for (const PersistentCall& c : calls) {
    if (c.component != component || c.method != method) continue;
    const MethodArg& a = c.argument;
    bool same = false;
    switch (a.kind) {
      case ArgKind::None: same = argument.empty(); break;
      // Compared as text, so 7 matches "7" but not "07".
      case ArgKind::Int: same = argument == std::to_string(a.intValue); break;
      case ArgKind::Float: {
        char* end = nullptr;
        float f = std::strtof(argument.c_str(), &end);
        // The whole text must parse: "1.50" matches 1.5, while "1.5x" stops at the x and fails.
        // The empty check is needed because strtof gives 0 for empty text and would match a stored
        // 0.
        same = !argument.empty() && end && *end == 0 && f == a.floatValue;
        break;
      }
      case ArgKind::Bool: same = argument == (a.boolValue ? "true" : "false"); break;
      case ArgKind::Text: same = argument == a.text; break;
      case ArgKind::Object:
        // An argument object that is gone matches nothing, not even an empty text.
        if (GameObject* go = RefCast<GameObject>(a.object.Get())) same = argument == go->name() || argument == go->Path();
        break;
    }
    if (same) return true;
  }
  return false;
}

void FieldTraits<EventList>::Write(const EventList& v, Json& out, const WriteContext& ctx) {
  out = Json::array();
  for (const PersistentCall& c : v.calls) {
    Json j = Json::object();
    j["target"] = c.target && ctx.writeRef ? ctx.writeRef(c.target.Get()) : Json(nullptr);
    j["component"] = c.component;
    j["method"] = c.method;
    switch (c.argument.kind) {
      // No "argument" key is written here, and Read does not ask for one when the method takes
      // none.
      case ArgKind::None: break;
      case ArgKind::Int: j["argument"] = c.argument.intValue; break;
      case ArgKind::Float: j["argument"] = detail::FloatForJson(c.argument.floatValue); break;
      case ArgKind::Bool: j["argument"] = c.argument.boolValue; break;
      case ArgKind::Text: j["argument"] = c.argument.text; break;
      case ArgKind::Object:
        j["argument"] = c.argument.object && ctx.writeRef ? ctx.writeRef(c.argument.object.Get()) : Json(nullptr);
        break;
    }
    out.push_back(std::move(j));
  }
}

bool FieldTraits<EventList>::Read(EventList& v, const Json& in, ReadContext& ctx) {
  if (!in.is_array()) {
    ctx.error = "an event list must be a list of {target, component, method, argument}";
    return false;
  }
  // Calls gather in a local list that replaces v.calls after the last entry passes, so a failed
  // read leaves the old calls in place.
  std::vector<PersistentCall> calls;
  for (const Json& j : in) {
    if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("method") ||
        !j["component"].is_string() || !j["method"].is_string()) {
      ctx.error = "each bound call needs target, component and method: " + j.dump();
      return false;
    }
    PersistentCall c;
    c.component = j["component"].get<std::string>();
    c.method = j["method"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(c.component);
    if (!type || !type->isComponent) {
      ctx.error = "unknown component type '" + c.component + "' in a bound call";
      return false;
    }
    const MethodInfo* m = type->FindMethod(c.method);
    if (!m) {
      ctx.error = "unknown method '" + c.component + "." + c.method + "'";
      return false;
    }
    std::string err;
    Object* target = ctx.resolve ? ctx.resolve(j["target"], err) : nullptr;
    if (!target) {
      // err stays empty when there is no resolver, hence the fallback text.
      ctx.error = "bound call " + c.component + "." + c.method + ": " + (err.empty() ? "no target" : err);
      return false;
    }
    c.target = target;
    // The argument kind comes from the registered method, not from the JSON, so the value must fit
    // what the method takes.
    c.argument.kind = m->argKind;
    const Json* a = j.contains("argument") ? &j["argument"] : nullptr;
    auto bad = [&] {
      ctx.error = "method " + c.component + "." + c.method + " takes a " + ArgKindName(m->argKind) + " argument";
      return false;
    };
    switch (m->argKind) {
      case ArgKind::None: break;
      case ArgKind::Int:
        // No rounding is done: 3.0 is refused for an integer argument, while a float argument
        // accepts a plain 3.
        if (!a || !a->is_number_integer()) return bad();
        c.argument.intValue = a->get<int>();
        break;
      case ArgKind::Float:
        if (!a || !a->is_number()) return bad();
        c.argument.floatValue = a->get<float>();
        break;
      case ArgKind::Bool:
        if (!a || !a->is_boolean()) return bad();
        c.argument.boolValue = a->get<bool>();
        break;
      case ArgKind::Text:
        if (!a || !a->is_string()) return bad();
        c.argument.text = a->get<std::string>();
        break;
      case ArgKind::Object: {
        if (!a) return bad();
        // An explicit null is a valid empty object argument; a missing key is an error.
        // ctx.resolve is known to be set here, since the target was resolved through it.
        if (!a->is_null()) {
          Object* o = ctx.resolve(*a, err);
          if (!o) {
            ctx.error = "argument of " + c.component + "." + c.method + ": " + err;
            return false;
          }
          c.argument.object = o;
        }
        break;
      }
    }
    calls.push_back(std::move(c));
  }
  v.calls = std::move(calls);
  return true;
}

void FieldTraits<EventList>::Copy(const EventList& s, EventList& d, const RemapTable& remap) {
  // Only the bound calls are replaced; d keeps its own listeners and ids. The copied references
  // still point at the source's objects until the loop remaps them.
  d.calls = s.calls;
  for (PersistentCall& c : d.calls) {
    c.target = remap.Map(c.target.Get());
    if (c.argument.object) c.argument.object = remap.Map(c.argument.object.Get());
  }
}

}  // namespace eng
