/*
 * Turns JSON scene and prefab documents into object trees and writes such trees back out as JSON.
 * A FileBuilder works in two passes: the first creates the objects and queues their component
 * entries, the second reads the queued fields, so a reference may name an object that comes later
 * in the file. Prefabs go through the same class into the engine's templates scene, are cached by
 * name and are cloned for each instance. The cache, the shorthand table and the list of prefabs in
 * progress are shared between loads, and a shorthand must be registered before a file that uses it
 * is read. Writing leaves out values that a fresh object or component would have.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/File.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Templates by prefab name. The values are handles that LoadPrefab tests before use: one that
// tests false counts as a miss and the file is read again.
std::map<std::string, Ref<GameObject>>& PrefabCache() {
  // Never destroyed: a scene unloaded while the program exits still finds it.
  static auto* list = new std::map<std::string, Ref<GameObject>>;
  return *list;
}

// A component whose fields wait for the second pass. Just one source counts: a non-null `entry`
// points into the document, otherwise `owned` holds the JSON.
struct PendingFields {
  Component* component;
  const Json* entry;  // the component entry in the file's document, which outlives the build
  Json owned;         // or the entry made here: shorthands expanded, a "set" entry with its type
  std::string objectPath;
  const Json& json() const { return entry ? *entry : owned; }
};

std::map<std::string, SceneLoader::Shorthand>& Shorthands() {
  static std::map<std::string, SceneLoader::Shorthand> list;
  return list;
}

/// Prefabs being loaded right now: a prefab based on itself would never finish.
std::vector<std::string>& PrefabsLoading() {
  static std::vector<std::string> names;
  return names;
}

// The keys an object entry may have. Apply refuses any other, so a misspelt key fails the load
// instead of being ignored; a new key has to be added here as well as handled in Apply or
// BuildObject.
const std::set<std::string>& ObjectKeys() {
  static const std::set<std::string> keys = {"name", "id", "tag", "layer", "active", "position", "rotation",
                                             "scale", "components", "children", "prefab", "set"};
  return keys;
}

/// Builds the objects of one file, then reads their fields once every object exists.
class FileBuilder {
 public:
  // `scene` receives the objects but is not owned here, so it must outlive the builder; `label`
  // opens each error message.
  FileBuilder(std::string label, Scene* scene) : label_(std::move(label)), scene_(scene) {}

  /// The one object of a prefab file.
  bool BuildRoot(const Json& object) { return BuildObject(object, nullptr, ""); }

  // Stops at the first entry that fails. Objects made up to then stay in the scene, and dropping
  // them is left to the caller.
  bool Build(const Json& objects, Transform* parent) {
    if (!objects.is_array()) return Fail("", "'objects' must be a list");
    for (const Json& o : objects)
      if (!BuildObject(o, parent, parent ? parent->gameObject().Path() : "")) return false;
    return true;
  }

  // Second pass, to be run once the whole tree stands, because Resolve searches it by path and id.
  // A component can be queued twice, by "components" and then by "set"; the entries are read in
  // queue order, so the "set" values are read last.
  bool ReadFields() {
    for (auto& p : pending_) {
      ReadContext ctx;
      ctx.resolve = [this](const Json& v, std::string& err) { return Resolve(v, err); };
      const TypeInfo& type = p.component->Type();
      const Json& json = p.json();
      for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        // "type" has already chosen the component and AddPending has applied "enabled", so neither
        // is looked up as a field.
        if (key == "type" || key == "enabled") continue;
        const FieldInfo* f = type.FindField(key);
        if (!f) return Fail(p.objectPath, "unknown field '" + key + "' of component '" + type.name + "'");
        // Emptied for each field, so that the message below can tell a reader that gave its own
        // reason from one that merely refused the value.
        ctx.error.clear();
        if (!f->read(p.component, it.value(), ctx))
          return Fail(p.objectPath, "field '" + type.name + "." + key + "': " +
                                        (ctx.error.empty() ? "wrong kind of value " + it.value().dump() : ctx.error));
      }
    }
    return true;
  }

  // Top-level objects in file order: Resolve starts its path search from them and LoadPrefab takes
  // its template from the front.
  std::vector<GameObject*> roots;
  std::string error;

 private:
  // Returns false in each case so that callers can write `return Fail(...)`. With label "a.json"
  // and path "UI/Title" a bad tag reads: a.json: object 'UI/Title': 'tag' must be text.
  bool Fail(const std::string& path, const std::string& what) {
    error = label_ + ": " + (path.empty() ? std::string() : "object '" + path + "': ") + what;
    return false;
  }

  // Wants exactly three numbers: [1, 2] is refused. `out` is filled as the numbers are read, so
  // after a failure it may be partly changed and must not be used.
  static bool ReadVec(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
      if (!j[i].is_number()) return false;
      out[i] = j[i].get<float>();
    }
    return true;
  }

  static std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
  }

  // Creates one object, then applies its keys; Apply calls back here for "children", so a parent
  // exists before its children do. For a prefab instance the clone comes first, the entry's own
  // keys are laid over it, and "set" is handled last.
  bool BuildObject(const Json& o, Transform* parent, const std::string& parentPath) {
    if (!o.is_object()) return Fail(parentPath, "an object entry must be a JSON object");
    // A "name" that is not text makes value() throw; the catch blocks in LoadSceneJson and
    // LoadPrefab turn that into a load error.
    std::string name = o.value("name", std::string("GameObject"));
    std::string path = Join(parentPath, name);
    GameObject* go = nullptr;
    bool instance = o.contains("prefab");
    if (instance) {
      if (!o["prefab"].is_string()) return Fail(path, "'prefab' must be a name");
      std::string err;
      // This may read another file with a FileBuilder of its own while this one is half done.
      // LoadPrefab keeps the list that stops such nesting from going round in a circle.
      GameObject* tmpl = SceneLoader::LoadPrefab(o["prefab"].get<std::string>(), &err);
      if (!tmpl) return Fail(path, err);
      go = InstantiateInto(tmpl, parent);
      // An instance without a "name" takes its template's name. The path is then worked out again,
      // as it was built from the default "GameObject" and would mislead in error messages.
      go->SetName(o.contains("name") ? name : tmpl->name());
      path = Join(parentPath, go->name());
    } else {
      if (o.contains("set")) return Fail(path, "'set' changes the objects of a prefab instance; this object has no \"prefab\"");
      go = GameObject::CreateRaw(scene_, name, true);
      if (parent) go->transform().SetParent(parent, false);
    }
    // Listed before its keys are applied, so that LoadPrefab can still find and destroy the object
    // when one of them is refused.
    if (!parent) roots.push_back(go);
    if (o.contains("id")) {
      if (!o["id"].is_string()) return Fail(path, "'id' must be text");
      // Ids belong to this builder, so an id given inside a prefab file cannot be used from the
      // scene that instantiates it. A repeated id replaces the earlier one.
      ids_[o["id"].get<std::string>()] = go;
    }
    // The entry's own keys go before "set", which can therefore reach children that "children" has
    // just added.
    if (!Apply(o, *go, path, instance)) return false;
    if (o.contains("set")) {
      const Json& set = o["set"];
      if (!set.is_object()) return Fail(path, "'set' must map child paths to fields");
      for (auto it = set.begin(); it != set.end(); ++it)
        if (!ApplySet(*go, path, it.key(), it.value())) return false;
    }
    return true;
  }

  /// One entry of a prefab instance's "set": "Child/Path" takes object keys (active,
  /// position, components, children, ...), "Child/Path/Type" (or "Type" for the instance
  /// itself) takes the fields of that component.
  bool ApplySet(GameObject& root, const std::string& rootPath, const std::string& key, const Json& value) {
    if (!value.is_object()) return Fail(rootPath, "'set' entry '" + key + "' must be an object");
    // Split at the last slash: "Panel/Title/Text" gives head "Panel/Title" and tail "Text", while
    // a key without a slash is all tail and means the instance itself.
    size_t slash = key.rfind('/');
    std::string head = slash == std::string::npos ? "" : key.substr(0, slash);
    std::string tail = slash == std::string::npos ? key : key.substr(slash + 1);
    const TypeInfo* type = TypeRegistry::Find(tail);
    if (type && type->isComponent) {
      GameObject* target = &root;
      if (!head.empty()) {
        Transform* t = root.transform().Find(head);
        if (!t) return Fail(rootPath, "no child '" + head + "' (in 'set' entry '" + key + "')");
        target = &t->gameObject();
      }
      Component* comp = tail == "Transform" ? &target->transform() : target->GetComponentOfType(*type);
      if (comp) {
        // Unlike an entry of "components", this one carries no "type", so a copy is made and given
        // one. The copy ends with this block, which is why it is moved into the queue instead of
        // being pointed to.
        Json entry = value;
        entry["type"] = tail;
        return AddPending(comp, std::move(entry), head.empty() ? rootPath : Join(rootPath, head));
      }
      // No such component: a child object may carry the type's name.
    }
    // Reached when the tail names no component type or the target has no such component. The whole
    // key is now taken as a path to a child.
    Transform* t = root.transform().Find(key);
    if (!t) {
      if (type && type->isComponent)
        return Fail(head.empty() ? rootPath : Join(rootPath, head), "no component '" + tail + "' (in 'set' entry '" + key + "')");
      return Fail(rootPath, "no child '" + key + "' (in 'set' entry '" + key + "')");
    }
    // ObjectKeys lists these three, so Apply would let them pass, yet only BuildObject acts on
    // them and it is not run for an object that already exists. They are refused here so that they
    // are not silently ignored.
    for (auto it = value.begin(); it != value.end(); ++it)
      if (it.key() == "prefab" || it.key() == "id" || it.key() == "set")
        return Fail(Join(rootPath, key), "'" + it.key() + "' cannot be changed by 'set'");
    return Apply(value, t->gameObject(), Join(rootPath, key), true);
  }

  /// The keys of an object entry, on a new object or (existing) one copied from a prefab.
  bool Apply(const Json& o, GameObject& go, const std::string& path, bool existing) {
    // All keys are checked before the first change is made to the object.
    for (auto it = o.begin(); it != o.end(); ++it)
      if (!ObjectKeys().count(it.key())) return Fail(path, "unknown key '" + it.key() + "'");
    // A new object was named when it was created; this branch is what lets "set" rename a child of
    // an instance. Entries of "set" handled after that must use the new name.
    if (existing && o.contains("name")) {
      if (!o["name"].is_string()) return Fail(path, "'name' must be text");
      go.SetName(o["name"].get<std::string>());
    }
    if (o.contains("tag")) {
      if (!o["tag"].is_string()) return Fail(path, "'tag' must be text");
      go.SetTag(o["tag"].get<std::string>());
    }
    if (o.contains("layer")) {
      if (!o["layer"].is_number_integer()) return Fail(path, "'layer' must be a whole number");
      go.SetLayer(o["layer"].get<int>());
    }
    if (o.contains("active")) {
      if (!o["active"].is_boolean()) return Fail(path, "'active' must be true or false");
      // Set without callbacks because the components have not had their fields read yet. For a
      // scene, ActivateScene refreshes the roots once everything is in place.
      go.SetActiveSelfWithoutCallbacks(o["active"].get<bool>());
    }
    Transform& t = go.transform();
    Vec3 v;
    if (o.contains("position")) {
      if (!ReadVec(o["position"], v)) return Fail(path, "'position' must be [x, y, z]");
      t.SetLocalPosition(v);
    }
    if (o.contains("rotation")) {
      if (!ReadVec(o["rotation"], v)) return Fail(path, "'rotation' must be Euler angles [x, y, z]");
      t.SetLocalRotation(Quat::Euler(v));
    }
    if (o.contains("scale")) {
      if (!ReadVec(o["scale"], v)) return Fail(path, "'scale' must be [x, y, z]");
      t.SetLocalScale(v);
    }
    if (o.contains("components")) {
      const Json& comps = o["components"];
      if (!comps.is_array()) return Fail(path, "'components' must be a list");
      for (const Json& c : comps) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return Fail(path, "each component needs a \"type\"");
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent) return Fail(path, "unknown component type '" + typeName + "'");
        Component* comp = nullptr;
        // An object has its transform from the start, so an entry of this type changes that one
        // instead of adding a component.
        if (typeName == "Transform") comp = &go.transform();
        // An object copied from a prefab overrides the fields of the component it already has.
        if (!comp && existing) comp = go.GetComponentOfType(*type);
        // On a new object a type listed twice gives two components. On an existing one an entry
        // first looks for a component of its type, and one is added only if none is found.
        if (!comp) comp = go.AddComponent(*type);
        if (!comp) return Fail(path, "component type '" + typeName + "' cannot be created");
        if (!AddPending(comp, c, path)) return false;
      }
    }
    if (o.contains("children")) {
      // These children are added to the ones a prefab copy already has; they do not replace them.
      // Existing children are changed through "set".
      const Json& kids = o["children"];
      if (!kids.is_array()) return Fail(path, "'children' must be a list");
      for (const Json& k : kids)
        if (!BuildObject(k, &t, path)) return false;
    }
    return true;
  }

  /// A component entry of the file's document: its fields are read from there.
  bool AddPending(Component* comp, const Json& entry, const std::string& path) {
    return AddPending(comp, entry, nullptr, path);
  }
  /// An entry made while building: kept with the fields.
  bool AddPending(Component* comp, Json&& made, const std::string& path) {
    return AddPending(comp, made, &made, path);
  }
  // Both overloads end here. `made` is null for an entry that lives in the document; otherwise it
  // points to the same JSON as `entry` and may be moved from, after which `entry` must not be
  // read.
  bool AddPending(Component* comp, const Json& entry, Json* made, const std::string& path) {
    if (entry.contains("enabled")) {
      if (!entry["enabled"].is_boolean()) return Fail(path, "'enabled' must be true or false");
      comp->SetEnabledWithoutCallbacks(entry["enabled"].get<bool>());
    }
    PendingFields p{comp, made ? nullptr : &entry, Json(), path};
    auto sh = Shorthands().find(comp->Type().name);
    if (sh != Shorthands().end()) {
      // The expansion starts from the entry as written.
      Json kept;
      // `entry` names the same JSON and is emptied by this move, so the code below reads from
      // `kept`.
      if (made) kept = std::move(*made);
      const Json& source = made ? kept : entry;
      std::string err;
      // The expander reads `source` and edits this full copy. A shorthand key it leaves in the
      // copy is refused by ReadFields as an unknown field, unless the type has a field of that
      // name.
      p.owned = source;
      p.entry = nullptr;
      if (!sh->second(source, p.owned, err)) return Fail(path, comp->Type().name + ": " + err);
    } else if (made) {
      p.owned = std::move(*made);
    }
    pending_.push_back(std::move(p));
    return true;
  }

  // Copies in two steps, since a field can refer to another object of the same tree: CloneTree
  // first makes all the objects and fills the remap table and the pairs, then the fields are
  // copied with that table at hand.
  GameObject* InstantiateInto(GameObject* tmpl, Transform* parent) {
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* copy = GameObject::CloneTree(*tmpl, scene_, nullptr, remap, pairs);
    // The template's values are copied at once, while the instance's own entries wait for
    // ReadFields and so are laid over them.
    for (auto& [src, dst] : pairs) src->Type().Copy(src, dst, remap);
    copy->SetActiveSelfWithoutCallbacks(tmpl->activeSelf());
    if (parent) copy->transform().SetParent(parent, false);
    return copy;
  }

  // Turns a reference in a file into an object. A null result comes with `err` filled in, which
  // the reader can pass on as its reason.
  Object* Resolve(const Json& v, std::string& err) {
    if (v.is_object() && v.contains("prefab") && v["prefab"].is_string()) {
      // Yields the shared template itself and not a new instance.
      GameObject* tmpl = SceneLoader::LoadPrefab(v["prefab"].get<std::string>(), &err);
      return tmpl;
    }
    if (!v.is_string()) {
      err = "a reference must be a path, \"#id\" or {\"prefab\": name}, not " + v.dump();
      return nullptr;
    }
    std::string ref = v.get<std::string>();
    if (!ref.empty() && ref[0] == '#') {
      auto it = ids_.find(ref.substr(1));
      if (it == ids_.end()) { err = "no object with id '" + ref.substr(1) + "'"; return nullptr; }
      return it->second;
    }
    // Split at the first slash, the opposite of ApplySet: "Canvas/Panel/Title" gives root "Canvas"
    // and rest "Panel/Title".
    std::string first = ref.substr(0, ref.find('/'));
    std::string rest = ref.find('/') == std::string::npos ? "" : ref.substr(ref.find('/') + 1);
    // Roots may share a name. With a rest, a root that lacks that child is passed over and the
    // next one tried; without a rest, the first in file order is taken.
    for (GameObject* r : roots) {
      if (r->name() == first) {
        if (rest.empty()) return r;
        if (Transform* t = r->transform().Find(rest)) return &t->gameObject();
      }
    }
    // Inside a prefab file, paths may also start below its root.
    if (roots.size() == 1)
      if (Transform* t = roots[0]->transform().Find(ref)) return &t->gameObject();
    err = "no object at path '" + ref + "'";
    return nullptr;
  }

  std::string label_;
  Scene* scene_;
  std::vector<PendingFields> pending_;
  std::map<std::string, GameObject*> ids_;
};

// An unreadable file and malformed JSON both give an empty result, with `error` starting with the
// path; a parse exception does not get out.
std::optional<Json> ParseFile(const std::string& path, std::string& error) {
  std::string readError;
  auto text = File::ReadAllText(path, &readError);
  if (!text) {
    error = path + ": " + readError;
    return std::nullopt;
  }
  try {
    return Json::parse(*text);
  } catch (const std::exception& e) {
    error = path + ": not valid JSON: " + e.what();
    return std::nullopt;
  }
}

}  // namespace

// Exceptions thrown while building, such as a value of the wrong kind, end as an ordinary false
// with a message. After a failure `scene` may hold part of the objects, so the caller has to drop
// it.
bool SceneLoader::LoadSceneJson(const Json& doc, const std::string& label, Scene& scene, std::string* error) {
  std::string err;
  bool ok = false;
  try {
    if (!doc.is_object() || !doc.contains("objects")) {
      err = label + ": a scene file needs an \"objects\" list";
    } else {
      if (doc.contains("orientation")) {
        std::string o = doc.value("orientation", std::string());
        if (o == "Portrait") scene.orientation = ScreenOrientation::Portrait;
        else if (o == "LandscapeLeft" || o == "Landscape") scene.orientation = ScreenOrientation::LandscapeLeft;
        else err = label + ": unknown orientation '" + o + "'";
      }
      // An unknown orientation ends the load here, before any object is made.
      if (err.empty()) {
        FileBuilder b(label, &scene);
        // The fields are read only if the whole first pass succeeded.
        ok = b.Build(doc["objects"], nullptr) && b.ReadFields();
        if (!ok) err = b.error;
      }
    }
  } catch (const std::exception& e) {
    err = label + ": " + e.what();
    ok = false;
  }
  if (!ok && error) *error = err;
  return ok;
}

bool SceneLoader::LoadSceneFile(const std::string& file, Scene& scene, std::string* error) {
  std::string err;
  std::string path = File::Join(File::Join(Application::assetsPath(), "scenes"), file);
  auto doc = ParseFile(path, err);
  if (!doc) {
    if (error) *error = err;
    return false;
  }
  // `doc` has to live through this call, because the queued entries point into it.
  return LoadSceneJson(*doc, path, scene, error);
}

// Returns the shared template, owned by its scene; a change made to it shows up in instances
// cloned afterwards.
GameObject* SceneLoader::LoadPrefab(const std::string& name, std::string* error) {
  auto& cache = PrefabCache();
  if (auto it = cache.find(name); it != cache.end() && it->second) return it->second.Get();
  std::string err;
  std::string path = File::Join(File::Join(Application::assetsPath(), "prefabs"), name + ".json");
  auto& loading = PrefabsLoading();
  // If A contains B and B contains A, loading A puts A and then B on the list, and the request for
  // A made from within B is refused here instead of recursing without end.
  if (std::find(loading.begin(), loading.end(), name) != loading.end()) {
    if (error) *error = path + ": prefab '" + name + "' contains or is based on itself";
    return nullptr;
  }
  auto doc = ParseFile(path, err);
  GameObject* result = nullptr;
  loading.push_back(name);
  if (doc) {
    Scene& templates = Engine::Instance().templates();
    try {
      // The root object may stand under an "object" key or be the document itself.
      const Json& root = doc->contains("object") ? (*doc)["object"] : *doc;
      FileBuilder b(path, &templates);
      if (b.BuildRoot(root) && b.ReadFields()) {
        result = b.roots.front();
      } else {
        err = b.error;
        // The templates scene outlives this load, so the remains of a failed build are destroyed
        // here instead of being left in it.
        for (GameObject* r : b.roots) GameObject::Destroy(r);
      }
    } catch (const std::exception& e) {
      err = path + ": " + e.what();
    }
  }
  // Reached after success, failure and a caught exception alike. A name left on the list would
  // make each later load of that prefab look like a circle.
  loading.pop_back();
  if (!result) {
    if (error) *error = err.empty() ? "prefab '" + name + "' could not be loaded" : err;
    return nullptr;
  }
  // Only a success is remembered; a prefab that failed is read again at the next request.
  cache[name] = result;
  return result;
}

namespace {

// WriteObject sends both the value and the default through here, so the two are compared in the
// form in which they would be written.
Json WriteVec(Vec3 v) {
  return Json::array({detail::FloatForJson(v.x), detail::FloatForJson(v.y), detail::FloatForJson(v.z)});
}

// A component is written as the object that carries it, and a null pointer becomes a JSON null.
Json WriteRef(const Object* o) {
  const GameObject* go = dynamic_cast<const GameObject*>(o);
  if (!go)
    if (auto* c = dynamic_cast<const Component*>(o)) go = &c->gameObject();
  if (!go) return nullptr;
  if (go->scene() == &Engine::Instance().templates()) {
    for (auto& [name, ref] : PrefabCache())
      if (ref.Get() == go) return Json{{"prefab", name}};
    // An object inside a template being written: its path within that template.
    if (!go->transform().parent()) return nullptr;
  }
  return go->Path();
}

/// The fields of a component type as a fresh instance has them (values equal to these are
/// left out of written files).
const Json& DefaultFields(const TypeInfo& type) {
  // Filled once for each type. Adding to a std::map does not move its elements, so references
  // handed out earlier stay valid.
  static std::map<const TypeInfo*, Json> cache;
  auto it = cache.find(&type);
  if (it != cache.end()) return it->second;
  // Stays empty for a type without `addTo`; WriteObject then finds no default to match and writes
  // each field.
  Json fields = Json::object();
  if (type.addTo) {
    Scene scratch;  // never loaded: the object stays inactive, nothing wakes up
    GameObject* go = GameObject::CreateRaw(&scratch, "Defaults", false);
    // The context has the same settings as in WriteObject, as a value written in another form
    // would not compare equal to its default.
    if (Component* c = type.addTo(*go)) fields = type.Write(c, WriteContext{WriteRef, true});
  }
  return cache.emplace(&type, std::move(fields)).first->second;
}

// Appends the one-line form, such as {"a": [1, 2.5]}. Plain dump() would put no space after commas
// and colons.
void FlatText(const Json& j, std::string& out) {
  if (j.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      out += Json(it.key()).dump();
      out += ": ";
      FlatText(it.value(), out);
    }
    out += '}';
  } else if (j.is_array()) {
    out += '[';
    for (size_t i = 0; i < j.size(); ++i) {
      if (i) out += ", ";
      FlatText(j[i], out);
    }
    out += ']';
  } else if (j.is_number_float() && std::abs(j.get<double>()) < 1e9 && j.get<double>() == std::floor(j.get<double>())) {
    // The limit of 1e9 keeps the cast well within range; 2.5, and 1e9 itself, go to dump()
    // instead.
    out += std::to_string(static_cast<long long>(j.get<double>()));  // 12, not 12.0
  } else {
    out += j.dump();
  }
}

// Compared with std::string sizes, so it counts bytes: text outside ASCII fills a line sooner.
constexpr size_t kLineWidth = 100;

// `indent` is where the closing bracket goes, and `used` is the part of the current line already
// taken by padding and key. The caller has written that part, so the first line gets no padding
// here.
void FormatText(const Json& j, size_t indent, size_t used, std::string& out) {
  std::string flat;
  FlatText(j, flat);
  bool scalars = j.is_array() && std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_primitive(); });
  // With 30 columns used, a flat text of 70 still fits and one of 71 is broken up. An array of up
  // to four scalars stays on one line whatever its length.
  if (!j.is_structured() || j.empty() || used + flat.size() <= kLineWidth || (scalars && j.size() <= 4)) {
    out += flat;
    return;
  }
  std::string pad(indent + 2, ' ');
  bool numbers = j.is_array() && std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); });
  if (numbers) {
    // A long list of numbers (a path, a curve) fills its lines rather than taking one per number.
    out += "[\n" + pad;
    size_t col = pad.size();
    for (size_t i = 0; i < j.size(); ++i) {
      std::string item;
      FlatText(j[i], item);
      if (i + 1 < j.size()) item += ',';
      // The comma is already part of the item. At column 95, "1.5," ends at 95 + 1 + 4 = 100 and
      // stays, while "12.5," would reach 101 and wraps. The first item of a line is exempt, so no
      // line stays empty.
      if (col > pad.size() && col + 1 + item.size() > kLineWidth) {
        out += "\n" + pad;
        col = pad.size();
      } else if (col > pad.size()) {
        out += ' ';
        ++col;
      }
      out += item;
      col += item.size();
    }
    out += "\n" + std::string(indent, ' ') + "]";
    return;
  }
  out += j.is_object() ? "{\n" : "[\n";
  size_t i = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++i) {
    out += pad;
    size_t lead = pad.size();
    if (j.is_object()) {
      std::string key = Json(it.key()).dump() + ": ";
      out += key;
      lead += key.size();
    }
    // The extra 1 keeps room for the comma that may follow the value.
    FormatText(it.value(), indent + 2, lead + 1, out);
    if (i + 1 < j.size()) out += ',';
    out += '\n';
  }
  out += std::string(indent, ' ');
  out += j.is_object() ? '}' : ']';
}

}  // namespace

std::string SceneLoader::Format(const Json& doc) {
  std::string out;
  FormatText(doc, 0, 0, out);
  out += '\n';
  return out;
}

// The name must equal the reflected type name, which AddPending looks up. Registering a type again
// replaces its expander.
void SceneLoader::AddShorthand(const std::string& typeName, Shorthand expand) {
  Shorthands()[typeName] = std::move(expand);
}

// Leaves out what an object has without being told: tag "Untagged", layer 0, active, no offset or
// turn, scale 1. These tests must agree with what a new object starts with, or a reload would
// differ. An instance of a prefab is written out in full, with no "prefab" key.
Json SceneLoader::WriteObject(const GameObject& go) {
  Json o = Json::object();
  o["name"] = go.name();
  if (go.tag() != "Untagged") o["tag"] = go.tag();
  if (go.layer() != 0) o["layer"] = go.layer();
  if (!go.activeSelf()) o["active"] = false;
  const Transform& t = go.transform();
  const Vec3 zero{0, 0, 0};
  Json position = WriteVec(t.localPosition());
  // Angles come back from the rotation with float noise (44.999996): a thousandth of a
  // degree is kept, which reads back as the same rotation; -90 reads better than 270.
  Vec3 euler = t.localEulerAngles();
  for (int i = 0; i < 3; ++i) {
    // Rounding comes before the range check: 359.9999 becomes 360, then 0, and the rotation can be
    // left out. The last step turns -0 into 0 and -180 into 180.
    euler[i] = std::round(euler[i] * 1000.0f) / 1000.0f;
    if (euler[i] > 180) euler[i] -= 360;
    if (euler[i] == 0 || euler[i] == -180) euler[i] = std::abs(euler[i]);
  }
  Json rotation = WriteVec(euler);
  Json scale = WriteVec(t.localScale());
  if (position != WriteVec(zero)) o["position"] = std::move(position);
  if (rotation != WriteVec(zero)) o["rotation"] = std::move(rotation);
  if (scale != WriteVec({1, 1, 1})) o["scale"] = std::move(scale);
  WriteContext ctx;
  ctx.writeRef = WriteRef;
  ctx.sceneFile = true;
  Json comps = Json::array();
  for (auto& c : go.components()) {
    // The transform is one of the components too, but its values have already gone out as
    // position, rotation and scale.
    if (c.get() == &go.transform()) continue;
    Json cj = Json::object();
    cj["type"] = c->Type().name;
    if (!c->enabled()) cj["enabled"] = false;
    const Json& defaults = DefaultFields(c->Type());
    Json fields = c->Type().Write(c.get(), ctx);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      // "type" and "enabled" are the entry's own keys: a field of that name is not read from
      // files (a type gives such a field a second name).
      if (it.key() == "type" || it.key() == "enabled") continue;
      // A field is dropped only if a default exists and is equal; one without a default is
      // written.
      auto d = defaults.find(it.key());
      if (d != defaults.end() && *d == it.value()) continue;
      cj[it.key()] = it.value();
    }
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) o["components"] = std::move(comps);
  Json kids = Json::array();
  for (Transform* child : t.children()) kids.push_back(WriteObject(child->gameObject()));
  if (!kids.empty()) o["children"] = std::move(kids);
  return o;
}

Json SceneLoader::WriteScene(const Scene& scene) {
  Json doc = Json::object();
  // A scene that sets no orientation gets no key, so it is still unset after a reload.
  if (scene.orientation) doc["orientation"] = *scene.orientation == ScreenOrientation::Portrait ? "Portrait" : "LandscapeLeft";
  Json objects = Json::array();
  for (GameObject* r : scene.rootObjects()) objects.push_back(WriteObject(*r));
  doc["objects"] = std::move(objects);
  return doc;
}

// LoadPrefab then finds `t` under this name without reading a file. An entry of the same name is
// replaced.
void SceneLoader::AddPrefab(const std::string& name, GameObject* t) { PrefabCache()[name] = t; }
// Clears only the name table; the next LoadPrefab reads its file again and builds a new template.
void SceneLoader::ForgetPrefabs() { PrefabCache().clear(); }

}  // namespace eng
