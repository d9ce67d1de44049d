// Data reflection: each component or record type lists its fields and methods once; that list
// drives scene loading, cloning with reference remapping, JSON read/write and debug dumps.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/JsonText.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Component;
class TypeInfo;

/// JSON that keeps keys in the order they were written (field order).
using Json = nlohmann::ordered_json;

/// Casts a resolved object (a game object) to the referenced type: the object itself,
/// or its first component of that type. Defined in GameObject.h.
template <typename U>
U* RefCast(Object* o);

/// What a reflected field or method acts on: a component, always reached through its
/// Component base (so a component type with a second base class is read at its own address),
/// or a plain record of exactly the reflected type.
class Instance {
 public:
  Instance() = default;
  Instance(std::nullptr_t) {}
  Instance(const Component* c) : component_(const_cast<Component*>(c)) {}
  /// A record; pointers to objects (Object, GameObject) are no records.
  template <typename R>
    requires(!std::is_base_of_v<Component, R> && !std::is_base_of_v<Object, R> && !std::is_void_v<R>)
  Instance(const R* record) : record_(const_cast<R*>(record)) {}

  Component* component() const { return component_; }
  void* record() const { return record_; }
  explicit operator bool() const { return component_ || record_; }

 private:
  Component* component_ = nullptr;
  void* record_ = nullptr;
};

/// Maps objects of a copied hierarchy to their copies.
struct RemapTable {
  std::unordered_map<const Object*, Object*> map;
  Object* Map(Object* o) const {
    if (!o) return nullptr;
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  }
};

/// How references are resolved while reading fields from a file.
struct ReadContext {
  /// Resolves a reference value (path text, "#id" or {"prefab": name}); nullptr + error on failure.
  std::function<Object*(const Json& value, std::string& error)> resolve;
  std::string error;  // set by a failing read
};

/// How references are written (for dumps and files).
struct WriteContext {
  std::function<Json(const Object*)> writeRef;
  /// Written for a scene or prefab file: records (nested in fields and lists) leave out
  /// fields equal to a fresh record's, enumerations are written by name.
  bool sceneFile = false;
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Instance obj, Json& out, const WriteContext&)> write;
  /// Reads a value from a file; properties pass it through their setter, whose refusal
  /// fails the read with `ctx.error` set.
  std::function<bool(Instance obj, const Json& in, ReadContext&)> read;
  std::function<void(Instance src, Instance dst, const RemapTable&)> copy;
  /// Writes the value as text straight away (kinds that can: flags, whole numbers, texts,
  /// lists and records of them); empty for the others, which go through `write`.
  std::function<void(Instance obj, JsonText& out)> writeText;
  /// For reference fields (and lists of them): the object referenced at `index`
  /// (-1 for a single reference); empty for other kinds of fields.
  std::function<Object*(Instance obj, int index)> refAt;
};

template <typename V>
struct RefAccess {
  static constexpr bool is = false;
};
template <typename U>
struct RefAccess<Ref<U>> {
  static constexpr bool is = true;
  static Object* At(const Ref<U>& r, int index) { return index < 0 ? r.Get() : nullptr; }
};
template <typename U>
struct RefAccess<std::vector<Ref<U>>> {
  static constexpr bool is = true;
  static Object* At(const std::vector<Ref<U>>& v, int index) {
    return index >= 0 && index < static_cast<int>(v.size()) ? v[index].Get() : nullptr;
  }
};

/// Argument of a method called by name (delayed calls, buttons, event lists).
enum class ArgKind { None, Int, Float, Bool, Text, Object };
const char* ArgKindName(ArgKind kind);

struct MethodArg {
  ArgKind kind = ArgKind::None;
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;
  std::string text;
  Ref<Object> object;
};

struct MethodInfo {
  std::string name;
  ArgKind argKind = ArgKind::None;
  std::function<void(Instance obj, const MethodArg&)> call;
};

/// Bits telling which per-frame callbacks a component type overrides.
enum CallbackBits : uint32_t {
  kCallsUpdate = 1u << 0,
  kCallsFixedUpdate = 1u << 1,
  kCallsLateUpdate = 1u << 2,
  kCallsStart = 1u << 3,
  kReceivesContacts = 1u << 4,  // any of the contact and trigger callbacks, 3D or 2D
};

/// Description of one reflected type.
class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  bool registered = false;  // given a name by an explicit Register* call
  uint32_t callbacks = 0;
  std::vector<FieldInfo> fields;  // own fields; base fields come first when walking
  std::map<std::string, MethodInfo> methods;
  std::function<Component*(GameObject&)> addTo;  // components: add a default instance
  std::function<bool(const Component*)> isInstance;
  std::function<std::shared_ptr<void>()> create;  // records: a default instance (if constructible)
  /// Records: calls `fn` with a fresh default record (if constructible).
  std::function<void(const std::function<void(Instance)>& fn)> withDefault;
  /// Components: which types kept by the engine (TrackedTypes) this one is an instance of,
  /// as worked out when there were `trackedMaskFor` of them.
  mutable uint32_t trackedMask = 0;
  mutable size_t trackedMaskFor = 0;
  /// The fields of a default record as written (made on first use; empty for components).
  const Json& DefaultFields() const;

  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
  const FieldInfo* FindField(const std::string& fieldName) const;
  const MethodInfo* FindMethod(const std::string& methodName) const;
  bool IsA(const TypeInfo& other) const;

  /// Fields of `obj` as a JSON object, in field order.
  Json Write(Instance obj, const WriteContext& ctx = {}) const;
  /// The text of Write(obj).dump(indent) (invalid UTF-8 replaced), written without making
  /// the document where the fields allow: much cheaper for a record saved often.
  void WriteText(Instance obj, JsonText& out) const;
  std::string WriteText(Instance obj, int indent = 2) const;
  /// Reads the keys of `in` that name fields; unknown keys are ignored, missing keep defaults.
  bool Read(Instance obj, const Json& in, ReadContext& ctx) const;
  void Copy(Instance src, Instance dst, const RemapTable& remap) const;

 private:
  mutable std::shared_ptr<Json> defaults_;
};

/// The description of T; its fields come from T::Reflect on first use (see TypeBuilder).
template <typename T>
TypeInfo& TypeOf();

/// Named types (components by their scene-file name) and live instance providers.
class TypeRegistry {
 public:
  static void Add(TypeInfo& type);
  static const TypeInfo* Find(const std::string& name);
  static std::vector<const TypeInfo*> All();
  /// A provider of the live instance of a record or singleton type ("SaveData").
  static void SetInstanceProvider(const std::string& name, std::function<Instance()> provider);
  static Instance FindInstance(const std::string& name);
};

// ---------------------------------------------------------------------------
// Field traits: how one value type is written, read and copied.

template <typename T, typename Enable = void>
struct FieldTraits;

/// Limits of a number field (FieldRange.h).
template <typename V>
struct FieldRange;

namespace detail {
inline double FloatForJson(float f) {
  // Write the shortest text that reads back as the same float ("0.1", not 0.10000000149).
  if (!std::isfinite(f)) return 0.0;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}
/// A JSON number as a float; false for anything else and for a number past the float's range
/// (which has no float value to cast to).
inline bool ReadFloat(const Json& in, float& out) {
  if (!in.is_number()) return false;
  const double d = in.get<double>();
  if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  out = static_cast<float>(d);
  return true;
}
inline bool ReadFloatArray(const Json& in, float* out, size_t n, const char* keys) {
  if (in.is_array()) {
    if (in.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
      if (!ReadFloat(in[i], out[i])) return false;
    return true;
  }
  if (in.is_object()) {
    for (size_t i = 0; i < n; ++i) {
      std::string k(1, keys[i]);
      if (in.contains(k) && !ReadFloat(in[k], out[i])) return false;
    }
    return true;
  }
  return false;
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static constexpr const char* name = "bool";
  static void Write(const bool& v, Json& out, const WriteContext&) { out = v; }
  static void WriteText(const bool& v, JsonText& out) { out.Bool(v); }
  static bool Read(bool& v, const Json& in, ReadContext& ctx) {
    if (in.is_boolean()) { v = in.get<bool>(); return true; }
    if (in.is_number_integer()) {
      // A flag written as a number: 0 is false, other 32-bit numbers true; a larger one is
      // refused rather than cut down (4294967296 would read as false).
      const bool fits = in.is_number_unsigned()
                            ? in.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                            : in.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                  in.get<int64_t>() <= std::numeric_limits<int32_t>::max();
      if (!fits) {
        ctx.error = "number " + in.dump() + " is out of range";
        return false;
      }
      v = in.get<int64_t>() != 0;
      return true;
    }
    return false;
  }
  static void Copy(const bool& s, bool& d, const RemapTable&) { d = s; }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr const char* name = "int";
  static void Write(const T& v, Json& out, const WriteContext&) { out = v; }
  static void WriteText(const T& v, JsonText& out) {
    if constexpr (std::is_unsigned_v<T>) out.UInt(v);
    else out.Int(v);
  }
  static bool Read(T& v, const Json& in, ReadContext& ctx) {
    // Whole numbers only, and only those the field can hold: no silent wrap-around.
    long double d;
    if (in.is_number_unsigned()) d = static_cast<long double>(in.get<uint64_t>());
    else if (in.is_number_integer()) d = static_cast<long double>(in.get<int64_t>());
    else if (in.is_number_float()) d = static_cast<long double>(in.get<double>());
    else return false;
    if (d != std::floor(d)) return false;
    if (d < static_cast<long double>(std::numeric_limits<T>::min()) ||
        d > static_cast<long double>(std::numeric_limits<T>::max())) {
      ctx.error = "number " + in.dump() + " is out of range";
      return false;
    }
    v = static_cast<T>(d);
    return true;
  }
  static void Copy(const T& s, T& d, const RemapTable&) { d = s; }
};

template <>
struct FieldTraits<float> {
  static constexpr const char* name = "float";
  static void Write(const float& v, Json& out, const WriteContext&) { out = detail::FloatForJson(v); }
  static bool Read(float& v, const Json& in, ReadContext& ctx) {
    if (!in.is_number()) return false;
    if (!detail::ReadFloat(in, v)) {
      ctx.error = "number " + in.dump() + " is out of range";
      return false;
    }
    return true;
  }
  static void Copy(const float& s, float& d, const RemapTable&) { d = s; }
};

template <>
struct FieldTraits<double> {
  static constexpr const char* name = "double";
  static void Write(const double& v, Json& out, const WriteContext&) { out = v; }
  static bool Read(double& v, const Json& in, ReadContext&) {
    if (!in.is_number()) return false;
    v = in.get<double>();
    return true;
  }
  static void Copy(const double& s, double& d, const RemapTable&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* name = "string";
  static void Write(const std::string& v, Json& out, const WriteContext&) { out = v; }
  static void WriteText(const std::string& v, JsonText& out) { out.String(v); }
  static bool Read(std::string& v, const Json& in, ReadContext&) {
    if (!in.is_string()) return false;
    v = in.get<std::string>();
    return true;
  }
  static void Copy(const std::string& s, std::string& d, const RemapTable&) { d = s; }
};

template <>
struct FieldTraits<Vec2> {
  static constexpr const char* name = "Vector2";
  static void Write(const Vec2& v, Json& out, const WriteContext&) {
    out = Json::array({detail::FloatForJson(v.x), detail::FloatForJson(v.y)});
  }
  static bool Read(Vec2& v, const Json& in, ReadContext&) {
    float a[2] = {v.x, v.y};
    if (!detail::ReadFloatArray(in, a, 2, "xy")) return false;
    v = {a[0], a[1]};
    return true;
  }
  static void Copy(const Vec2& s, Vec2& d, const RemapTable&) { d = s; }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr const char* name = "Vector3";
  static void Write(const Vec3& v, Json& out, const WriteContext&) {
    out = Json::array({detail::FloatForJson(v.x), detail::FloatForJson(v.y), detail::FloatForJson(v.z)});
  }
  static bool Read(Vec3& v, const Json& in, ReadContext&) {
    float a[3] = {v.x, v.y, v.z};
    if (!detail::ReadFloatArray(in, a, 3, "xyz")) return false;
    v = {a[0], a[1], a[2]};
    return true;
  }
  static void Copy(const Vec3& s, Vec3& d, const RemapTable&) { d = s; }
};

template <>
struct FieldTraits<Color> {
  static constexpr const char* name = "Color";
  static void Write(const Color& v, Json& out, const WriteContext& ctx) {
    if (ctx.sceneFile && WriteHex(v, out)) return;
    out = Json::array({detail::FloatForJson(v.r), detail::FloatForJson(v.g), detail::FloatForJson(v.b),
                       detail::FloatForJson(v.a)});
  }
  static bool Read(Color& v, const Json& in, ReadContext&);
  static void Copy(const Color& s, Color& d, const RemapTable&) { d = s; }
  /// "#rrggbb" (or "#rrggbbaa") when every channel is a whole step of 1/255.
  static bool WriteHex(const Color& v, Json& out);
};

/// Optional names of an enumeration's values, so files may write "Portrait" instead of 1.
template <typename E>
struct EnumNames {
  static std::vector<std::pair<std::string, int>>& List() {
    static std::vector<std::pair<std::string, int>> list;
    return list;
  }
};

template <typename E>
void RegisterEnum(std::vector<std::pair<std::string, int>> names) {
  EnumNames<E>::List() = std::move(names);
}

template <typename E>
std::string EnumName(E value) {
  for (auto& [n, v] : EnumNames<E>::List())
    if (v == static_cast<int>(value)) return n;
  return std::to_string(static_cast<int>(value));
}

template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* name = "enum";
  static void Write(const E& v, Json& out, const WriteContext& ctx) {
    if (ctx.sceneFile)
      for (auto& [n, val] : EnumNames<E>::List())
        if (val == static_cast<int>(v)) { out = n; return; }
    out = static_cast<int>(v);
  }
  static bool Read(E& v, const Json& in, ReadContext&) {
    if (in.is_number_integer()) { v = static_cast<E>(in.get<int>()); return true; }
    if (in.is_string()) {
      for (auto& [n, val] : EnumNames<E>::List())
        if (n == in.get<std::string>()) { v = static_cast<E>(val); return true; }
    }
    return false;
  }
  static void Copy(const E& s, E& d, const RemapTable&) { d = s; }
};

template <typename U>
struct FieldTraits<Ref<U>> {
  static constexpr const char* name = "reference";
  static void Write(const Ref<U>& v, Json& out, const WriteContext& ctx) {
    U* p = v.Get();
    if (!p) { out = nullptr; return; }
    out = ctx.writeRef ? ctx.writeRef(p) : Json(nullptr);
  }
  static bool Read(Ref<U>& v, const Json& in, ReadContext& ctx) {
    if (in.is_null()) { v = nullptr; return true; }
    if (!ctx.resolve) { ctx.error = "references cannot be read here"; return false; }
    std::string err;
    Object* o = ctx.resolve(in, err);
    if (!o) { ctx.error = err.empty() ? "unresolved reference " + in.dump() : err; return false; }
    U* u = RefCast<U>(o);
    if (!u) { ctx.error = "referenced object " + in.dump() + " has no component of the field's type"; return false; }
    v = u;
    return true;
  }
  static void Copy(const Ref<U>& s, Ref<U>& d, const RemapTable& remap) {
    U* p = s.Get();
    d = p ? static_cast<U*>(remap.Map(p)) : nullptr;
  }
};

/// Value kinds whose text is written without a document.
template <typename V>
concept WritesText = requires(const V& v, JsonText& out) { FieldTraits<V>::WriteText(v, out); };

template <typename X>
struct FieldTraits<std::vector<X>> {
  static constexpr const char* name = "list";
  static void WriteText(const std::vector<X>& v, JsonText& out)
    requires WritesText<X>
  {
    out.BeginArray();
    for (const X& x : v) FieldTraits<X>::WriteText(x, out);
    out.EndArray();
  }
  static void Write(const std::vector<X>& v, Json& out, const WriteContext& ctx) {
    out = Json::array();
    for (const X& x : v) {
      Json j;
      FieldTraits<X>::Write(x, j, ctx);
      out.push_back(std::move(j));
    }
  }
  static bool Read(std::vector<X>& v, const Json& in, ReadContext& ctx) {
    if (!in.is_array()) return false;
    std::vector<X> result(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      X x{};
      if (!FieldTraits<X>::Read(x, in[i], ctx)) {
        if (ctx.error.empty()) ctx.error = "bad list entry " + std::to_string(i);
        else ctx.error = "entry " + std::to_string(i) + ": " + ctx.error;
        return false;
      }
      result[i] = std::move(x);
    }
    v = std::move(result);
    return true;
  }
  static void Copy(const std::vector<X>& s, std::vector<X>& d, const RemapTable& remap) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldTraits<X>::Copy(s[i], d[i], remap);
  }
};

/// Nested plain records: written as objects through their own reflected fields.
template <typename R>
struct FieldTraits<R, std::enable_if_t<std::is_class_v<R> && std::is_default_constructible_v<R> &&
                                       std::is_same_v<decltype(R::kIsRecord), const bool>>> {
  static constexpr const char* name = "record";
  static void Write(const R& v, Json& out, const WriteContext& ctx) { out = TypeOf<R>().Write(&v, ctx); }
  static void WriteText(const R& v, JsonText& out) { TypeOf<R>().WriteText(&v, out); }
  static bool Read(R& v, const Json& in, ReadContext& ctx) {
    if (!in.is_object()) return false;
    return TypeOf<R>().Read(&v, in, ctx);
  }
  static void Copy(const R& s, R& d, const RemapTable& remap) { TypeOf<R>().Copy(&s, &d, remap); }
};

// ---------------------------------------------------------------------------
// Method argument conversion.

template <typename A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int Get(const MethodArg& a) { return a.intValue; }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float Get(const MethodArg& a) { return a.floatValue; }
};
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool Get(const MethodArg& a) { return a.boolValue; }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::Text;
  static std::string Get(const MethodArg& a) { return a.text; }
};
template <typename U>
struct ArgTraits<U*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static U* Get(const MethodArg& a) { return a.object ? RefCast<U>(a.object.Get()) : nullptr; }
};
template <typename U>
struct ArgTraits<Ref<U>> {
  static constexpr ArgKind kind = ArgKind::Object;
  static Ref<U> Get(const MethodArg& a) { return a.object ? RefCast<U>(a.object.Get()) : nullptr; }
};

// ---------------------------------------------------------------------------
// Registration.

/// Builds the field and method list of T. A type lists its own fields beside its class, in
/// `static void Reflect(eng::TypeBuilder<T>& t)`, which TypeOf<T>() calls once; the
/// registration file of the folder only gives the type its scene-file name.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// A plain data member, read and written as it is.
  template <typename V>
  TypeBuilder& Field(const std::string& name, V T::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<V>::name;
    f.write = [member](Instance obj, Json& out, const WriteContext& ctx) {
      FieldTraits<V>::Write(Self(obj)->*member, out, ctx);
    };
    f.read = [member](Instance obj, const Json& in, ReadContext& ctx) {
      return FieldTraits<V>::Read(Self(obj)->*member, in, ctx);
    };
    f.copy = [member](Instance src, Instance dst, const RemapTable& remap) {
      FieldTraits<V>::Copy(Self(src)->*member, Self(dst)->*member, remap);
    };
    if constexpr (WritesText<V>) {
      f.writeText = [member](Instance obj, JsonText& out) { FieldTraits<V>::WriteText(Self(obj)->*member, out); };
    }
    if constexpr (RefAccess<V>::is) {
      f.refAt = [member](Instance obj, int index) -> Object* { return RefAccess<V>::At(Self(obj)->*member, index); };
    }
    return Add(std::move(f));
  }

  /// A value behind a getter and a setter: files, copies and dumps go through the same rules
  /// as code. A setter returning bool refuses a value with false; a file holding such a value
  /// fails to load, naming the field.
  template <typename G, typename S>
  TypeBuilder& Property(const std::string& name, G getter, S setter, std::string rule = {}) {
    using V = std::decay_t<std::invoke_result_t<G, const T&>>;
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<V>::name;
    f.write = [getter](Instance obj, Json& out, const WriteContext& ctx) {
      const T* self = Self(obj);
      FieldTraits<V>::Write(std::invoke(getter, *self), out, ctx);
    };
    if constexpr (WritesText<V>) {
      f.writeText = [getter](Instance obj, JsonText& out) { FieldTraits<V>::WriteText(std::invoke(getter, *Self(obj)), out); };
    }
    f.read = [getter, setter, rule](Instance obj, const Json& in, ReadContext& ctx) {
      T* self = Self(obj);
      V v = std::invoke(getter, *self);  // partial values ({"x": 1}) keep the other parts
      if (!FieldTraits<V>::Read(v, in, ctx)) return false;
      if (!Set(setter, *self, std::move(v))) {
        ctx.error = "value " + in.dump() + " is refused" + (rule.empty() ? "" : " (" + rule + ")");
        return false;
      }
      return true;
    };
    f.copy = [getter, setter](Instance src, Instance dst, const RemapTable& remap) {
      V v{};
      FieldTraits<V>::Copy(std::invoke(getter, *Self(src)), v, remap);
      Set(setter, *Self(dst), std::move(v));
    };
    if constexpr (RefAccess<V>::is) {
      f.refAt = [getter](Instance obj, int index) -> Object* {
        return RefAccess<V>::At(std::invoke(getter, *Self(obj)), index);
      };
    }
    return Add(std::move(f));
  }

  /// A number with limits (`eng::InRange(lo, hi)`, `eng::AboveAndUpTo(lo, hi)` from
  /// FieldRange.h): a Property whose setter refuses a value outside them, with the limits
  /// in the load error.
  template <typename V>
  TypeBuilder& Field(const std::string& name, V T::*member, const FieldRange<V>& range) {
    return Property(
        name, [member](const T& self) { return self.*member; },
        [member, range](T& self, V v) {
          if (!range.Admits(v)) return false;
          self.*member = v;
          return true;
        },
        range.Describe());
  }

  /// A field read and written through a static variable shared by every instance.
  template <typename V>
  TypeBuilder& Static(const std::string& name, V* variable) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<V>::name;
    f.write = [variable](Instance, Json& out, const WriteContext& ctx) { FieldTraits<V>::Write(*variable, out, ctx); };
    f.read = [variable](Instance, const Json& in, ReadContext& ctx) { return FieldTraits<V>::Read(*variable, in, ctx); };
    f.copy = [](Instance, Instance, const RemapTable&) {};
    return Add(std::move(f));
  }

  template <typename R, typename C, typename... A>
  TypeBuilder& Method(const std::string& name, R (C::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m;
    m.name = name;
    if constexpr (sizeof...(A) == 0) {
      m.argKind = ArgKind::None;
      m.call = [fn](Instance obj, const MethodArg&) { (Self(obj)->*fn)(); };
    } else {
      using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
      m.argKind = ArgTraits<Arg>::kind;
      m.call = [fn](Instance obj, const MethodArg& a) { (Self(obj)->*fn)(ArgTraits<Arg>::Get(a)); };
    }
    info_.methods[name] = std::move(m);
    return *this;
  }

  /// Inherit the fields and methods of a registered base type.
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = &TypeOf<B>();
    return *this;
  }

  TypeInfo& Info() { return info_; }

  /// The instance as a T: components through their Component base, records as they are.
  static T* Self(Instance obj) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(obj.component());
    else return static_cast<T*>(obj.record());
  }

 private:
  template <typename S, typename V>
  static bool Set(S setter, T& self, V&& v) {
    if constexpr (std::is_same_v<std::invoke_result_t<S, T&, V>, bool>) return std::invoke(setter, self, std::forward<V>(v));
    else {
      std::invoke(setter, self, std::forward<V>(v));
      return true;
    }
  }

  TypeBuilder& Add(FieldInfo f) {
    for (auto& existing : info_.fields)
      if (existing.name == f.name) {
        existing = std::move(f);
        return *this;
      }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeInfo& info_;
};

/// T lists its fields in `static void Reflect(TypeBuilder<T>&)`.
template <typename T>
concept SelfReflecting = requires(TypeBuilder<T>& t) { T::Reflect(t); };

template <typename T>
TypeInfo& TypeOf() {
  static TypeInfo info;
  // The field list is part of the type: present wherever the type is used, named or not.
  [[maybe_unused]] static const bool reflected = [] {
    if constexpr (SelfReflecting<T>) {
      TypeBuilder<T> builder(info);
      T::Reflect(builder);
    }
    if constexpr (std::is_class_v<T> && std::is_default_constructible_v<T> && !std::is_base_of_v<Component, T> &&
                  !std::is_base_of_v<Object, T>) {
      info.withDefault = [](const std::function<void(Instance)>& fn) {
        T fresh{};
        fn(Instance(&fresh));
      };
    }
    return true;
  }();
  return info;
}

/// A plain record with reflected fields (saved as JSON, nested in other records).
template <typename T>
TypeBuilder<T> RegisterRecord(const std::string& name) {
  TypeInfo& info = TypeOf<T>();
  info.name = name;
  info.registered = true;
  if constexpr (std::is_default_constructible_v<T>)
    info.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
  TypeRegistry::Add(info);
  return TypeBuilder<T>(info);
}

}  // namespace eng
