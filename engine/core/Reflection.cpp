/*
 * Walks the field lists of reflected types to write, read and copy objects as JSON, and keeps a
 * registry of types and instance providers by name. Most work goes through ForEachField, which
 * calls each field's own function on an untyped Instance. Scene writing compares fields with the
 * cached DefaultFields to leave out unchanged ones, and Read leaves absent keys alone, so the two
 * halves fit together. The colour conversions at the end choose between compact hex text and
 * numeric channels.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"

namespace eng {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::Text: return "text";
    case ArgKind::Object: return "object";
  }
  // Reached only by a value outside the enum.
  return "?";
}

// Visits the fields of the furthest base first, then down to this type, each list in its stored
// order.
void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  if (base) base->ForEachField(fn);
  for (const FieldInfo& f : fields) fn(f);
}

// Searches this type before its bases, so a field hides a base's field of the same name. The
// pointer refers into `fields` and is invalid once that vector reallocates.
const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return base ? base->FindField(fieldName) : nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& methodName) const {
  if (auto it = methods.find(methodName); it != methods.end()) return &it->second;
  return base ? base->FindMethod(methodName) : nullptr;
}

// Compares addresses, so each type must have a single TypeInfo. A type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

Json TypeInfo::Write(Instance obj, const WriteContext& ctx) const {
  Json out = Json::object();
  // Only scene files leave out default values, and only for types that can make a default
  // instance; other writes contain every field.
  const Json* defaults = ctx.sceneFile && withDefault ? &DefaultFields() : nullptr;
  ForEachField([&](const FieldInfo& f) {
    Json v;
    f.write(obj, v, ctx);
    if (defaults) {
      auto d = defaults->find(f.name);
      if (d != defaults->end() && *d == v) return;
    }
    out[f.name] = std::move(v);
  });
  return out;
}

void TypeInfo::WriteText(Instance obj, JsonText& out) const {
  if (base) {
    out.Value(Write(obj));  // a field may hide a base's one of the same name: keep Write's rules
    return;
  }
  out.BeginObject();
  for (const FieldInfo& f : fields) {  // no base: these are all the fields
    out.Key(f.name);
    // The direct writer is optional; without it the field goes through a temporary Json value.
    if (f.writeText) {
      f.writeText(obj, out);
      continue;
    }
    Json v;
    f.write(obj, v, {});
    out.Value(v);
  }
  out.EndObject();
}

std::string TypeInfo::WriteText(Instance obj, int indent) const {
  std::string text;
  text.reserve(4096);  // a record's text grows without moving
  JsonText out(text, indent);
  WriteText(obj, out);
  out.Finish();
  return text;
}

// Builds the defaults on first use by writing a fresh instance, then caches them. Fields changed
// after that call are not picked up. Without withDefault the result is an empty object.
const Json& TypeInfo::DefaultFields() const {
  if (!defaults_) {
    defaults_ = std::make_shared<Json>(Json::object());
    if (withDefault) {
      WriteContext ctx;
      // The same mode Write compares in, so that equal values also have equal JSON.
      ctx.sceneFile = true;
      withDefault([&](Instance fresh) {
        ForEachField([&](const FieldInfo& f) {
          Json v;
          f.write(fresh, v, ctx);
          (*defaults_)[f.name] = std::move(v);
        });
      });
    }
  }
  return *defaults_;
}

// Stops at the first field that fails, but fields read before it keep their new values, so a
// failed read can leave obj partly changed. Keys that match no field are ignored.
bool TypeInfo::Read(Instance obj, const Json& in, ReadContext& ctx) const {
  if (!in.is_object()) {
    ctx.error = name + ": expected an object";
    return false;
  }
  bool ok = true;
  ForEachField([&](const FieldInfo& f) {
    // ForEachField cannot be stopped early, so the remaining fields are skipped here.
    if (!ok) return;
    auto it = in.find(f.name);
    if (it == in.end()) return;  // missing keys keep their defaults
    if (!f.read(obj, *it, ctx)) {
      // A reader that gave no reason gets a general message, such as "wrong kind of value for
      // Car.speed"; one that did has its text prefixed with the type and field.
      if (ctx.error.empty()) ctx.error = "wrong kind of value for " + name + "." + f.name;
      else ctx.error = name + "." + f.name + ": " + ctx.error;
      ok = false;
    }
  });
  return ok;
}

void TypeInfo::Copy(Instance src, Instance dst, const RemapTable& remap) const {
  ForEachField([&](const FieldInfo& f) { f.copy(src, dst, remap); });
}

namespace {
struct RegistryState {
  // The registry does not own these types: each must outlive its use here.
  std::map<std::string, TypeInfo*> types;
  std::map<std::string, std::function<Instance()>> providers;
};
// Created on first use, so types can register during static initialisation in whatever order the
// files run.
RegistryState& Registry() {
  static RegistryState r;
  return r;
}
}  // namespace

// A second type with the same name replaces the first.
void TypeRegistry::Add(TypeInfo& type) { Registry().types[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto& t = Registry().types;
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second;
}

// Comes out sorted by name, from the map's order, not by registration.
std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : Registry().types) out.push_back(t);
  return out;
}

void TypeRegistry::SetInstanceProvider(const std::string& name, std::function<Instance()> provider) {
  Registry().providers[name] = std::move(provider);
}

// Runs the provider on every call, so the answer follows the current instance; an unknown name
// gives an empty Instance.
Instance TypeRegistry::FindInstance(const std::string& name) {
  auto& p = Registry().providers;
  auto it = p.find(name);
  return it == p.end() ? Instance() : it->second();
}

// Writes hex only when no precision is lost, otherwise returns false and leaves out untouched. A
// channel of 0.2 scales to 51 and is written as 33; 0.5 scales to 127.5 and is refused.
bool FieldTraits<Color>::WriteHex(const Color& v, Json& out) {
  const float channels[4] = {v.r, v.g, v.b, v.a};
  int bytes[4];
  for (int i = 0; i < 4; ++i) {
    float scaled = channels[i] * 255.0f;
    bytes[i] = static_cast<int>(std::lround(scaled));
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused too.
    if (!(std::abs(scaled - static_cast<float>(bytes[i])) < 1e-3f) || bytes[i] < 0 || bytes[i] > 255) return false;
  }
  char text[10];
  // Opaque colours take the short form, so red is "#ff0000"; the short format ignores the extra
  // alpha argument. The longest text is 9 characters plus the terminator.
  std::snprintf(text, sizeof text, bytes[3] == 255 ? "#%02x%02x%02x" : "#%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2],
                bytes[3]);
  out = std::string(text);
  return true;
}

// Accepts hex text, an array of 3 or 4 numbers, or whatever ReadFloatArray takes. v is assigned
// only after the whole value has been read, so a failure leaves it unchanged.
bool FieldTraits<Color>::Read(Color& v, const Json& in, ReadContext&) {
  if (in.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    std::string s = in.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    auto hex = [&](size_t i) -> int {
      unsigned value = 0;
      auto r = std::from_chars(s.data() + i, s.data() + i + 2, value, 16);
      // Both characters must be hex digits: "f" followed by "g" stops after one and is refused.
      return r.ec == std::errc() && r.ptr == s.data() + i + 2 ? static_cast<int>(value) : -1;
    };
    int c[4] = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255};
    for (int x : c)
      if (x < 0) return false;
    v = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
    return true;
  }
  if (in.is_array() && (in.size() == 3 || in.size() == 4)) {
    // Alpha stays 1 when the array has three numbers.
    float a[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < in.size(); ++i)
      if (!detail::ReadFloat(in[i], a[i])) return false;
    v = {a[0], a[1], a[2], a[3]};
    return true;
  }
  // Starts from the current colour, not from white.
  float a[4] = {v.r, v.g, v.b, v.a};
  if (!detail::ReadFloatArray(in, a, 4, "rgba")) return false;
  v = {a[0], a[1], a[2], a[3]};
  return true;
}

}  // namespace eng
