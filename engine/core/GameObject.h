// An object of a scene: name, tag, active flag, transform, components and children.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
 public:
  /// Creates an empty, active object at the root of the active scene.
  static GameObject* Create(const std::string& name = "GameObject");
  /// Creates an object in the given scene (or, with nullptr, as a template outside any scene).
  static GameObject* CreateIn(Scene* scene, const std::string& name);

  const std::string& name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& t) { tag_ = t; }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  /// Adds a component by its registered type (as scene files do).
  Component* AddComponent(const TypeInfo& type);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  Component* GetComponentOfType(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Finding objects of the active scenes (active objects only, as the usual engines do).
  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  template <typename T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <typename T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  /// Deep copy of `original`'s hierarchy into the active scene; references that point inside
  /// the copied hierarchy are remapped to the copies.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation,
                                 Transform* parent = nullptr);
  template <typename T>
  static T* Instantiate(const T* originalComponent, Vec3 position, Quat rotation);

  /// Destroys the object (with its children) at the end of the frame, or after `delay`
  /// seconds of scaled time.
  static void Destroy(GameObject* object, float delay = 0);
  static void Destroy(Component* component, float delay = 0);
  /// Destroys the object (with its children) at once: it is gone when this returns.
  static void DestroyImmediate(GameObject* object);
  /// Keeps a root object alive across scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  /// Path from the scene root ("Canvas/Panel/Button").
  std::string Path() const;

  ~GameObject() override;

  // Engine-internal construction used by loaders: no lifecycle callbacks run.
  static GameObject* CreateRaw(Scene* scene, const std::string& name, bool activeSelf);
  static GameObject* CloneTree(const GameObject& src, Scene* scene, Transform* parent,
                               RemapTable& remap, std::vector<std::pair<const Component*, Component*>>& pairs);
  void SetActiveSelfWithoutCallbacks(bool active) { activeSelf_ = active; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  friend class Component;
  GameObject() = default;

  void AttachComponent(Component* c, const TypeInfo& type);
  /// Recomputes active-in-hierarchy for this subtree and runs the lifecycle transitions.
  void RefreshActive();
  void ApplyActive(bool parentActive);
  static void ActivateComponent(Component* c);
  static void DeactivateComponent(Component* c);
  void CollectSubtree(std::vector<GameObject*>& out);
  /// Moves ownership of this subtree to another scene (re-parenting, DontDestroyOnLoad).
  void MoveToScene(Scene* scene);
  bool beingDestroyed_ = false;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  int ownedIndex_ = -1;  // place in scene_->owned_
  std::vector<std::unique_ptr<Component>> components_;
};

// ---------------------------------------------------------------------------

namespace detail {
template <typename T>
TypeInfo& ComponentTypeOf() {
  TypeInfo& info = TypeOf<T>();
  if (!info.isComponent) {
    info.isComponent = true;
    info.callbacks = CallbackMask<T>();
    if (info.name.empty()) info.name = typeid(T).name();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info.addTo = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    }
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
  }
  return info;
}
}  // namespace detail

/// Registers a component type under the name scene files use.
template <typename T>
TypeBuilder<T> RegisterComponent(const std::string& name) {
  TypeInfo& info = detail::ComponentTypeOf<T>();
  info.name = name;
  info.registered = true;
  TypeRegistry::Add(info);
  return TypeBuilder<T>(info);
}

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  T* c = new T(std::forward<Args>(args)...);
  AttachComponent(c, detail::ComponentTypeOf<T>());
  return c;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_ && scene_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->children()) {
    auto sub = child->gameObject().GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

/// All objects of the loaded scenes, roots first in order, then depth first.
std::vector<GameObject*> AllSceneObjects();

/// Keeps the running components of T in a list of the engine, so FindObjectsOfType<T>() and
/// FindObjectOfType<T>() find them without a walk of every object: for types that are looked
/// for every frame (canvases, buttons). Called once, when the type is registered.
template <typename T>
void TrackRunning();

namespace detail {
/// For a type kept by TrackRunning: its running components that the finders see (active
/// and persistent scenes), in the finders' order, and true; false for any other type.
bool FindKeptRunning(const TypeInfo& type, std::vector<Component*>& out);
void TrackType(const TypeInfo& type);
}  // namespace detail

template <typename T>
void TrackRunning() {
  detail::TrackType(detail::ComponentTypeOf<T>());
}

template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  if (std::vector<Component*> kept; !includeInactive && detail::FindKeptRunning(detail::ComponentTypeOf<T>(), kept))
    return kept.empty() ? nullptr : static_cast<T*>(kept.front());
  for (GameObject* go : AllSceneObjects()) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (auto& c : go->components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending() && (includeInactive || c->enabled()))
        return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  if (std::vector<Component*> kept; !includeInactive && detail::FindKeptRunning(detail::ComponentTypeOf<T>(), kept)) {
    out.reserve(kept.size());
    for (Component* c : kept) out.push_back(static_cast<T*>(c));
    return out;
  }
  for (GameObject* go : AllSceneObjects()) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (auto& c : go->components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending() && (includeInactive || c->enabled()))
        out.push_back(t);
  }
  return out;
}

template <typename T>
T* GameObject::Instantiate(const T* originalComponent, Vec3 position, Quat rotation) {
  GameObject* copy = Instantiate(&originalComponent->gameObject(), position, rotation);
  return copy ? copy->GetComponent<T>() : nullptr;
}

template <typename T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <typename U>
U* RefCast(Object* o) {
  if (!o) return nullptr;
  if constexpr (std::is_same_v<U, Object>) {
    return o;
  } else if constexpr (std::is_same_v<U, GameObject>) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return nullptr;
  } else {
    if (auto* u = dynamic_cast<U*>(o)) return u;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<U>();
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().GetComponent<U>();
    return nullptr;
  }
}

}  // namespace eng
