/*
 * Creates, wakes, finds, copies and hands over for destruction the objects that scenes own, and
 * keeps the root and ownership lists of those scenes. Creation, SetActive and Instantiate meet in
 * RefreshActive and ApplyActive, which compare the wanted state with activeInHierarchy_ and run
 * Awake, OnEnable and OnDisable down the tree. Those callbacks may destroy, disable or move what
 * is being walked, so the walks hold Ref handles and test the state again after a callback. Engine
 * keeps the lists of running components, the routines, the delayed calls and the destroy queue;
 * the code here only forwards to it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

// --- Scene bookkeeping -------------------------------------------------------

void Scene::AddRoot(GameObject* go, int index) {
  // An index outside 0 to size appends. An index equal to the size goes to insert at the end, with
  // the same result.
  if (index < 0 || index > static_cast<int>(roots_.size()))
    roots_.push_back(go);
  else
    roots_.insert(roots_.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) { std::erase(roots_, go); }

// The slot number is stored on the object so that Disown finds it without a search; it must stay
// equal to the object's place in owned_.
void Scene::Own(std::unique_ptr<GameObject> go) {
  go->ownedIndex_ = static_cast<int>(owned_.size());
  owned_.push_back(std::move(go));
}

// Takes the object out by filling its slot with the last one: with A, B, C owned, disowning A
// leaves C, B. The order of owned_ therefore means nothing, and sibling order must come from
// roots_ and children. The caller receives ownership, and dropping the result deletes the object.
// Gives null when the object is not owned by this scene.
std::unique_ptr<GameObject> Scene::Disown(GameObject* go) {
  const int i = go->ownedIndex_;
  if (i < 0 || i >= static_cast<int>(owned_.size()) || owned_[i].get() != go) return nullptr;
  std::unique_ptr<GameObject> out = std::move(owned_[i]);
  // The last entry must not take this path: its slot was just emptied by the move, so owned_[i]
  // would be null when its index is written.
  if (i + 1 != static_cast<int>(owned_.size())) {
    owned_[i] = std::move(owned_.back());
    owned_[i]->ownedIndex_ = i;
  }
  owned_.pop_back();
  go->ownedIndex_ = -1;
  return out;
}

// --- Creation ----------------------------------------------------------------

GameObject* GameObject::CreateRaw(Scene* scene, const std::string& name, bool activeSelf) {
  assert(scene && "objects always belong to a scene (templates to the template scene)");
  auto* go = new GameObject();
  go->name_ = name;
  go->activeSelf_ = activeSelf;
  go->scene_ = scene;
  scene->Own(std::unique_ptr<GameObject>(go));
  scene->AddRoot(go);
  // The transform is put in place by hand instead of through AttachComponent, so no Awake runs
  // here. It becomes the first component, and type_ must be set because the type searches read it
  // unchecked.
  auto* t = new Transform();
  t->gameObject_ = go;
  t->type_ = &detail::ComponentTypeOf<Transform>();
  go->transform_ = t;
  go->components_.emplace_back(t);
  return go;
}

GameObject* GameObject::Create(const std::string& name) {
  return CreateIn(&Engine::Instance().activeScene(), name);
}

// A null scene means the template scene. The object wakes up here only if its scene is loaded,
// which ApplyActive checks.
GameObject* GameObject::CreateIn(Scene* scene, const std::string& name) {
  if (!scene) scene = &Engine::Instance().templates();
  GameObject* go = CreateRaw(scene, name, true);
  go->RefreshActive();
  return go;
}

GameObject::~GameObject() = default;

// Moves ownership and scene_ for the object and all its descendants but leaves the root lists
// alone; the caller updates those, as DontDestroyOnLoad does around this call.
void GameObject::MoveToScene(Scene* target) {
  std::vector<GameObject*> subtree;
  CollectSubtree(subtree);
  for (GameObject* go : subtree) {
    Scene* from = go->scene_;
    if (from == target) continue;
    if (std::unique_ptr<GameObject> owned = from->Disown(go)) target->Own(std::move(owned));
    go->scene_ = target;
  }
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (Transform* c : transform_->children()) c->gameObject().CollectSubtree(out);
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

// --- Components --------------------------------------------------------------

void GameObject::AttachComponent(Component* c, const TypeInfo& type) {
  c->gameObject_ = this;
  c->type_ = &type;
  components_.emplace_back(c);
  // On an inactive object the component is only stored; ApplyActive wakes it when the object first
  // becomes active.
  if (activeInHierarchy_) {
    Ref<Component> ref(c);
    // Set before the call, so that an Awake which switches the object off and on does not run
    // Awake a second time.
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed or disabled the component, switched the object off, or already got
    // the component running, so each is tested again. The Ref comes first because c may be
    // dangling.
    if (ref && c->enabled_ && activeInHierarchy_ && !c->running_) ActivateComponent(c);
  }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.addTo) {
    Debug::LogError("Component type '" + type.name + "' cannot be added by name");
    return nullptr;
  }
  return type.addTo(*this);
}

// Returns the first match in component order. A derived type matches its base, and components
// waiting for destruction are passed over.
Component* GameObject::GetComponentOfType(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!c->IsDestroyPending() && c->type_->IsA(type)) return c.get();
  return nullptr;
}

void GameObject::ActivateComponent(Component* c) {
  // The flag and the registration come before OnEnable, so a component that disables itself there
  // is seen as running and is taken off the lists again.
  c->running_ = true;
  Engine::Instance().RegisterRunning(c);
  c->OnEnable();
}

void GameObject::DeactivateComponent(Component* c) {
  // Cleared before OnDisable, so a nested disable from that callback does not deactivate the
  // component twice.
  c->running_ = false;
  Engine::Instance().UnregisterRunning(c);
  c->OnDisable();
}

// --- Activation --------------------------------------------------------------

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  Transform* p = transform_->parent();
  ApplyActive(p ? p->gameObject().activeInHierarchy_ : true);
}

// Brings this object and its subtree in line with the parent's state. Components are handled
// before children, both when switching on and when switching off.
void GameObject::ApplyActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !beingDestroyed_ && scene_ && scene_->loaded_;
  // An unchanged state ends the walk: with a child's own flag off, switching its parent on stops
  // at that child and its descendants stay asleep.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  Ref<GameObject> self(this);
  // Callbacks may add or remove components and children, which would invalidate iterators into the
  // live lists. The snapshot of Refs lets destroyed entries be skipped.
  std::vector<Ref<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.emplace_back(c.get());
  std::vector<Ref<GameObject>> kids;
  for (Transform* t : transform_->children()) kids.emplace_back(&t->gameObject());

  if (now) {
    for (auto& ref : comps) {
      if (!self || !activeInHierarchy_) return;  // a callback switched us off again
      Component* c = ref.Get();
      if (!c) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (ref && c->enabled_ && activeInHierarchy_ && !c->running_) ActivateComponent(c);
    }
  } else {
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c) continue;
      if (c->running_) DeactivateComponent(c);
      // Asked for components that were not running too, since a disabled component may still own
      // routines.
      if (ref) Engine::Instance().StopRoutinesOf(c);
    }
  }
  if (!self) return;
  // A child that a callback moved elsewhere is left to its new parent. The current
  // activeInHierarchy_ is passed, not the earlier result, because a callback may have flipped it.
  for (auto& k : kids)
    if (k && k->transform_->parent() == transform_) k->ApplyActive(activeInHierarchy_);
}

// --- Finding -----------------------------------------------------------------

namespace {
void CollectAll(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform().children()) CollectAll(&c->gameObject(), out);
}
}  // namespace

// Lists inactive objects too, so callers filter for themselves. Templates are left out.
std::vector<GameObject*> AllSceneObjects() {
  std::vector<GameObject*> out;
  if (!Engine::Exists()) return out;
  Engine& e = Engine::Instance();
  for (GameObject* r : e.activeScene().rootObjects()) CollectAll(r, out);
  for (GameObject* r : e.persistentScene().rootObjects()) CollectAll(r, out);
  return out;
}

namespace detail {

void TrackType(const TypeInfo& type) { TrackedTypes::Add(type); }

// False means that the running list cannot answer, because there is no engine or the type is not
// kept; true with an empty list means that none is running.
bool FindKeptRunning(const TypeInfo& type, std::vector<Component*>& out) {
  out.clear();
  if (!Engine::Exists()) return false;
  Engine& e = Engine::Instance();
  const std::vector<Component*>* running = e.RunningOfTrackedType(type);
  if (!running) return false;
  // The finders' order: the active scene's roots in order, then the persistent scene's,
  // each depth first. A component's place is its scene, the sibling places down to its
  // object and its place on the object.
  std::vector<std::pair<std::vector<int>, Component*>> placed;
  for (Component* c : *running) {
    GameObject& go = c->gameObject();
    // ApplyActive clears activeInHierarchy_ before it unregisters the components, so a search made
    // from OnDisable can still meet listed components of an inactive object.
    if (c->IsDestroyPending() || !go.activeInHierarchy()) continue;
    int scene = go.scene() == &e.activeScene() ? 0 : go.scene() == &e.persistentScene() ? 1 : -1;
    if (scene < 0) continue;
    std::vector<int> place;
    for (const Transform* t = &go.transform(); t; t = t->parent()) place.push_back(t->GetSiblingIndex());
    place.push_back(scene);
    std::reverse(place.begin(), place.end());
    const auto& comps = go.components();
    // Component 1 of root 2 in the active scene gets {0, 2, 1 - 2^30}, and component 0 of that
    // root's first child gets {0, 2, 0, -2^30}. The third number is negative for the parent and 0
    // for the child, so the parent sorts first.
    for (size_t i = 0; i < comps.size(); ++i)
      if (comps[i].get() == c) place.push_back(static_cast<int>(i) - (1 << 30));  // before any child's place
    placed.emplace_back(std::move(place), c);
  }
  std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [place, c] : placed) out.push_back(c);
  return true;
}

}  // namespace detail

// Finds active objects only. "A/B/C" looks for roots named A and passes "B/C" to each one's
// transform, going on to the next root of that name if nothing active is found. A name without a
// slash matches at any depth.
GameObject* GameObject::Find(const std::string& nameOrPath) {
  if (!Engine::Exists()) return nullptr;
  Engine& e = Engine::Instance();
  size_t slash = nameOrPath.find('/');
  if (slash != std::string::npos) {
    std::string first = nameOrPath.substr(0, slash);
    std::string rest = nameOrPath.substr(slash + 1);
    for (Scene* s : {&e.activeScene(), &e.persistentScene()})
      for (GameObject* r : s->rootObjects())
        if (r->name_ == first)
          if (Transform* t = r->transform_->Find(rest); t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    return nullptr;
  }
  for (GameObject* go : AllSceneObjects())
    if (go->activeInHierarchy_ && go->name_ == nameOrPath) return go;
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (GameObject* go : AllSceneObjects())
    if (go->activeInHierarchy_ && go->tag_ == tag) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : AllSceneObjects())
    if (go->activeInHierarchy_ && go->tag_ == tag) out.push_back(go);
  return out;
}

// --- Instantiate -------------------------------------------------------------

GameObject* GameObject::CloneTree(const GameObject& src, Scene* scene, Transform* parent,
                                  RemapTable& remap,
                                  std::vector<std::pair<const Component*, Component*>>& pairs) {
  // The root copy starts inactive so nothing wakes up before every field is copied.
  GameObject* copy = CreateRaw(scene, src.name_, parent ? src.activeSelf_ : false);
  copy->tag_ = src.tag_;
  copy->layer_ = src.layer_;
  if (parent) {
    // CreateRaw lists every new object as a root, so a child copy is taken off that list and
    // linked to its parent directly. Appending keeps the children in their original order.
    scene->RemoveRoot(copy);
    copy->transform_->parent_ = parent;
    parent->children_.push_back(copy->transform_);
  }
  Transform& t = *copy->transform_;
  t.localPosition_ = src.transform_->localPosition_;
  t.localRotation_ = src.transform_->localRotation_;
  t.localScale_ = src.transform_->localScale_;
  // The local fields were written directly, past the setters, so any remembered world pose must be
  // dropped.
  t.ForgetWorldPose();
  remap.map[&src] = copy;
  remap.map[src.transform_] = copy->transform_;
  for (auto& c : src.components_) {
    if (c.get() == src.transform_ || c->IsDestroyPending()) continue;
    if (!c->type_->addTo) {
      Debug::LogError("Instantiate: component '" + c->type_->name + "' of '" + src.name_ +
                      "' cannot be copied");
      continue;
    }
    // Added while the copy is inactive: no callbacks yet.
    Component* nc = c->type_->addTo(*copy);
    nc->enabled_ = c->enabled_;
    remap.map[c.get()] = nc;
    // Fields are not copied yet: a component on the root may refer to a child that is cloned
    // later, so Instantiate copies them once the remap table holds the whole tree.
    pairs.emplace_back(c.get(), nc);
  }
  for (Transform* child : src.transform_->children())
    CloneTree(child->gameObject(), scene, copy->transform_, remap, pairs);
  return copy;
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
  if (!original) {
    Debug::LogError("Instantiate: the object to copy is missing");
    return nullptr;
  }
  Transform& ot = *original->transform_;
  GameObject* copy = Instantiate(original, ot.position(), ot.rotation(), parent);
  // Under a parent, the copy takes the original's local pose, so it sits relative to the new
  // parent as the original does to its own.
  if (copy && parent) {
    copy->transform_->SetLocalPosition(ot.localPosition());
    copy->transform_->SetLocalRotation(ot.localRotation());
  }
  return copy;
}

GameObject* GameObject::Instantiate(const GameObject* original, Vec3 position, Quat rotation,
                                    Transform* parent) {
  if (!original) {
    Debug::LogError("Instantiate: the object to copy is missing");
    return nullptr;
  }
  Scene* scene = parent ? parent->gameObject().scene_ : &Engine::Instance().activeScene();
  RemapTable remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  // Cloned without a parent even if one is given, because that makes the root copy start inactive;
  // it is attached further down, after the fields are copied.
  GameObject* copy = CloneTree(*original, scene, nullptr, remap, pairs);
  copy->name_ = original->name_ + "(Clone)";
  for (auto& [src, dst] : pairs) src->type_->Copy(src, dst, remap);
  if (parent) copy->transform_->SetParent(parent, false);
  // Set after parenting, so that the requested pose holds in the world whatever the parent's own
  // pose is.
  copy->transform_->SetPosition(position);
  copy->transform_->SetRotation(rotation);
  // The original's flag is restored last and RefreshActive then wakes the finished tree. A copy of
  // an inactive original stays asleep until SetActive.
  copy->activeSelf_ = original->activeSelf_;
  copy->RefreshActive();
  return copy;
}

// --- Destroy -----------------------------------------------------------------

void GameObject::Destroy(GameObject* object, float delay) {
  if (!object || !Engine::Exists()) return;
  Engine::Instance().QueueDestroy(object, delay);
}

void GameObject::DestroyImmediate(GameObject* object) {
  if (!object || !Engine::Exists()) return;
  Engine::Instance().DestroyImmediate(object);
}

void GameObject::Destroy(Component* component, float delay) {
  if (!component || !Engine::Exists()) return;
  // The code here follows transform_ without null checks, so an object must keep its transform for
  // as long as it lives.
  if (dynamic_cast<Transform*>(component)) {
    Debug::LogError("Destroying the transform of '" + component->name() +
                    "' is not allowed; destroy the object instead");
    return;
  }
  Engine::Instance().QueueDestroy(component, delay);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->transform_->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects: " + object->name_);
    return;
  }
  Scene& p = Engine::Instance().persistentScene();
  if (object->scene_ == &p) return;
  // Must come before MoveToScene, which overwrites scene_ and with it the way to the old root
  // list.
  object->scene_->RemoveRoot(object);
  object->MoveToScene(&p);
  p.AddRoot(object);
}

// --- Component ---------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; ApplyActive reads it when the object is switched
  // on.
  if (!gameObject_->activeInHierarchy()) return;
  if (enabled && !running_) {
    // Reached when an earlier component's callback enables this one before ApplyActive has got to
    // it. ApplyActive then finds awoken_ and running_ set and does neither step again.
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    GameObject::ActivateComponent(this);
  } else if (!enabled && running_) {
    GameObject::DeactivateComponent(this);
  }
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
  return Engine::Instance().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(CoroutineHandle h) { Engine::Instance().StopRoutine(h.id); }
void Component::StopAllCoroutines() { Engine::Instance().StopRoutinesOf(this); }

void Component::Invoke(const std::string& m, float delay) {
  Engine::Instance().ScheduleInvoke(*this, m, delay, -1);
}
void Component::InvokeRepeating(const std::string& m, float delay, float rate) {
  Engine::Instance().ScheduleInvoke(*this, m, delay, rate);
}
void Component::CancelInvoke(const std::string& m) { Engine::Instance().CancelInvokes(*this, &m); }
void Component::CancelInvoke() { Engine::Instance().CancelInvokes(*this, nullptr); }
bool Component::IsInvoking(const std::string& m) const { return Engine::Instance().HasInvoke(*this, m); }

}  // namespace eng
