// Base of every behaviour attached to a game object: lifecycle callbacks, routines, delayed calls.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
class Collision;
class Collider2D;
class Collision2D;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  /// The component's own switch; a disabled component gets no callbacks.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  const TypeInfo& Type() const { return *type_; }
  /// For loaders building objects that are not active yet.
  void SetEnabledWithoutCallbacks(bool enabled) { enabled_ = enabled; }

  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Routines: stopped when the object is deactivated or destroyed.
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls of registered methods by name, in scaled time; they keep running
  // while the object is inactive and end when the component is destroyed.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float rate);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;

  // Lifecycle callbacks, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool running_ = false;  // currently active and enabled: registered for callbacks
  int listIndex_[3] = {-1, -1, -1};  // positions in the engine's update lists
};

namespace detail {
template <typename T>
constexpr uint32_t CallbackMask() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallsUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCallsFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCallsLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kCallsStart;
  using Contact = void (Component::*)(const Collision&);
  using Trigger = void (Component::*)(Collider&);
  using Contact2D = void (Component::*)(const Collision2D&);
  using Trigger2D = void (Component::*)(Collider2D&);
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), Contact> ||
                !std::is_same_v<decltype(&T::OnCollisionStay), Contact> ||
                !std::is_same_v<decltype(&T::OnCollisionExit), Contact> ||
                !std::is_same_v<decltype(&T::OnTriggerEnter), Trigger> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), Trigger> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), Trigger> ||
                !std::is_same_v<decltype(&T::OnCollisionEnter2D), Contact2D> ||
                !std::is_same_v<decltype(&T::OnCollisionStay2D), Contact2D> ||
                !std::is_same_v<decltype(&T::OnCollisionExit2D), Contact2D> ||
                !std::is_same_v<decltype(&T::OnTriggerEnter2D), Trigger2D> ||
                !std::is_same_v<decltype(&T::OnTriggerStay2D), Trigger2D> ||
                !std::is_same_v<decltype(&T::OnTriggerExit2D), Trigger2D>)
    m |= kReceivesContacts;
  return m;
}

/// Fills in what the engine needs to create and recognise components of type T.
template <typename T>
TypeInfo& ComponentTypeOf();
}  // namespace detail

}  // namespace eng
