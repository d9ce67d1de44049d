#include "engine/core/SceneLoader.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/File.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

std::map<std::string, Ref<GameObject>>& PrefabCache() {
  static std::map<std::string, Ref<GameObject>> cache;
  return cache;
}

struct PendingFields {
  Component* component;
  const Json* json;
  std::string objectPath;
};

/// Builds the objects of one file, then reads their fields once every object exists.
class FileBuilder {
 public:
  FileBuilder(std::string label, Scene* scene) : label_(std::move(label)), scene_(scene) {}

  bool Build(const Json& objects, Transform* parent) {
    if (!objects.is_array()) return Fail("", "'objects' must be a list");
    for (const Json& o : objects)
      if (!BuildObject(o, parent, parent ? parent->gameObject().Path() : "")) return false;
    return true;
  }

  bool ReadFields() {
    for (auto& p : pending_) {
      ReadContext ctx;
      ctx.resolve = [this](const Json& v, std::string& err) { return Resolve(v, err); };
      const TypeInfo& type = p.component->Type();
      for (auto it = p.json->begin(); it != p.json->end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || key == "enabled") continue;
        const FieldInfo* f = type.FindField(key);
        if (!f) return Fail(p.objectPath, "unknown field '" + key + "' of component '" + type.name + "'");
        ctx.error.clear();
        if (!f->read(p.component, it.value(), ctx))
          return Fail(p.objectPath, "field '" + type.name + "." + key + "': " +
                                        (ctx.error.empty() ? "wrong kind of value " + it.value().dump() : ctx.error));
      }
    }
    return true;
  }

  std::vector<GameObject*> roots;
  std::string error;

 private:
  bool Fail(const std::string& path, const std::string& what) {
    error = label_ + ": " + (path.empty() ? std::string() : "object '" + path + "': ") + what;
    return false;
  }

  static bool ReadVec(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
      if (!j[i].is_number()) return false;
      out[i] = j[i].get<float>();
    }
    return true;
  }

  bool BuildObject(const Json& o, Transform* parent, const std::string& parentPath) {
    if (!o.is_object()) return Fail(parentPath, "an object entry must be a JSON object");
    std::string name = o.value("name", std::string("GameObject"));
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    GameObject* go = nullptr;
    if (o.contains("prefab")) {
      if (!o["prefab"].is_string()) return Fail(path, "'prefab' must be a name");
      std::string err;
      GameObject* tmpl = SceneLoader::LoadPrefab(o["prefab"].get<std::string>(), &err);
      if (!tmpl) return Fail(path, err);
      go = InstantiateInto(tmpl, parent);
      go->SetName(name == "GameObject" ? tmpl->name() : name);
      path = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
    } else {
      go = GameObject::CreateRaw(scene_, name, true);
      if (parent) go->transform().SetParent(parent, false);
    }
    if (o.contains("id")) ids_[o["id"].get<std::string>()] = go;
    if (o.contains("tag")) {
      if (!o["tag"].is_string()) return Fail(path, "'tag' must be text");
      go->SetTag(o["tag"].get<std::string>());
    }
    if (o.contains("layer")) go->SetLayer(o.value("layer", 0));
    if (o.contains("active")) {
      if (!o["active"].is_boolean()) return Fail(path, "'active' must be true or false");
      go->SetActiveSelfWithoutCallbacks(o["active"].get<bool>());
    }
    Transform& t = go->transform();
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
    if (!parent) roots.push_back(go);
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
        if (typeName == "Transform") comp = &go->transform();
        // A prefab instance overrides the fields of the component it already has.
        if (!comp && o.contains("prefab")) comp = go->GetComponentOfType(*type);
        if (!comp) comp = go->AddComponent(*type);
        if (!comp) return Fail(path, "component type '" + typeName + "' cannot be created");
        if (c.contains("enabled")) {
          if (!c["enabled"].is_boolean()) return Fail(path, "'enabled' must be true or false");
          comp->SetEnabledWithoutCallbacks(c["enabled"].get<bool>());
        }
        pending_.push_back({comp, &c, path});
      }
    }
    if (o.contains("children")) {
      const Json& kids = o["children"];
      if (!kids.is_array()) return Fail(path, "'children' must be a list");
      for (const Json& k : kids)
        if (!BuildObject(k, &t, path)) return false;
    }
    return true;
  }

  GameObject* InstantiateInto(GameObject* tmpl, Transform* parent) {
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* copy = GameObject::CloneTree(*tmpl, scene_, nullptr, remap, pairs);
    for (auto& [src, dst] : pairs) src->Type().Copy(src, dst, remap);
    copy->SetActiveSelfWithoutCallbacks(tmpl->activeSelf());
    if (parent) copy->transform().SetParent(parent, false);
    return copy;
  }

  Object* Resolve(const Json& v, std::string& err) {
    if (v.is_object() && v.contains("prefab") && v["prefab"].is_string()) {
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
    std::string first = ref.substr(0, ref.find('/'));
    std::string rest = ref.find('/') == std::string::npos ? "" : ref.substr(ref.find('/') + 1);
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
      if (err.empty()) {
        FileBuilder b(label, &scene);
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
  return LoadSceneJson(*doc, path, scene, error);
}

GameObject* SceneLoader::LoadPrefab(const std::string& name, std::string* error) {
  auto& cache = PrefabCache();
  if (auto it = cache.find(name); it != cache.end() && it->second) return it->second.Get();
  std::string err;
  std::string path = File::Join(File::Join(Application::assetsPath(), "prefabs"), name + ".json");
  auto doc = ParseFile(path, err);
  GameObject* result = nullptr;
  if (doc) {
    Scene& templates = Engine::Instance().templates();
    try {
      const Json& root = doc->contains("object") ? (*doc)["object"] : *doc;
      FileBuilder b(path, &templates);
      Json list = Json::array({root});
      if (b.Build(list, nullptr) && b.ReadFields()) {
        result = b.roots.front();
      } else {
        err = b.error;
        for (GameObject* r : b.roots) GameObject::Destroy(r);
      }
    } catch (const std::exception& e) {
      err = path + ": " + e.what();
    }
  }
  if (!result) {
    if (error) *error = err.empty() ? "prefab '" + name + "' could not be loaded" : err;
    return nullptr;
  }
  cache[name] = result;
  return result;
}

namespace {

Json WriteVec(Vec3 v) {
  return Json::array({detail::FloatForJson(v.x), detail::FloatForJson(v.y), detail::FloatForJson(v.z)});
}

Json WriteRef(const Object* o) {
  const GameObject* go = dynamic_cast<const GameObject*>(o);
  if (!go)
    if (auto* c = dynamic_cast<const Component*>(o)) go = &c->gameObject();
  if (!go) return nullptr;
  if (go->scene() == &Engine::Instance().templates()) {
    for (auto& [name, ref] : PrefabCache())
      if (ref.Get() == go) return Json{{"prefab", name}};
    return nullptr;
  }
  return go->Path();
}

}  // namespace

Json SceneLoader::WriteObject(const GameObject& go) {
  Json o = Json::object();
  o["name"] = go.name();
  if (go.tag() != "Untagged") o["tag"] = go.tag();
  if (go.layer() != 0) o["layer"] = go.layer();
  if (!go.activeSelf()) o["active"] = false;
  const Transform& t = go.transform();
  o["position"] = WriteVec(t.localPosition());
  o["rotation"] = WriteVec(t.localEulerAngles());
  o["scale"] = WriteVec(t.localScale());
  WriteContext ctx;
  ctx.writeRef = WriteRef;
  Json comps = Json::array();
  for (auto& c : go.components()) {
    if (c.get() == &go.transform()) continue;
    Json cj = Json::object();
    cj["type"] = c->Type().name;
    if (!c->enabled()) cj["enabled"] = false;
    Json fields = c->Type().Write(c.get(), ctx);
    for (auto it = fields.begin(); it != fields.end(); ++it) cj[it.key()] = it.value();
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
  if (scene.orientation) doc["orientation"] = *scene.orientation == ScreenOrientation::Portrait ? "Portrait" : "LandscapeLeft";
  Json objects = Json::array();
  for (GameObject* r : scene.rootObjects()) objects.push_back(WriteObject(*r));
  doc["objects"] = std::move(objects);
  return doc;
}

void SceneLoader::AddPrefab(const std::string& name, GameObject* t) { PrefabCache()[name] = t; }
void SceneLoader::ForgetPrefabs() { PrefabCache().clear(); }

}  // namespace eng
