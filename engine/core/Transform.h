// Position, rotation and scale of a game object, and its place in the hierarchy.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Transform final : public Component {
 public:
  // Local pose, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); Touch(); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }
  void SetLocalPositionAndRotation(Vec3 p, Quat q) {
    localPosition_ = p;
    localRotation_ = q.Normalized();
    Touch();
  }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  // World pose.
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 lossyScale() const;
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return Quat::Inverse(rotation()) * d; }

  enum class Space { Self, World };
  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Child by name, or by a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;

  /// Bumped on every change of this transform's own pose (physics uses it to sync bodies).
  uint64_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class Engine;
  /// A change of this transform's own pose or parent: its world pose and its descendants'
  /// are made again when next asked for.
  void Touch() {
    ++version_;
    ForgetWorldPose();
  }
  void ForgetWorldPose() const {
    if (!worldMatrixKnown_ && !worldRotationKnown_) return;  // nor are the descendants'
    worldMatrixKnown_ = worldRotationKnown_ = false;
    for (Transform* c : children_) c->ForgetWorldPose();
  }
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
  // The world pose as last made; a transform's is known only while its parent's is.
  mutable Mat4 worldMatrix_;
  mutable Quat worldRotation_;
  mutable bool worldMatrixKnown_ = false;
  mutable bool worldRotationKnown_ = false;
};

}  // namespace eng
