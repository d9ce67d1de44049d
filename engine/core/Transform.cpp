/*
 * Turns local poses into world poses and back, and edits the tree of transforms. Only the local
 * pose is authoritative; the world matrix and rotation are made on demand by recursing up the
 * parents, then kept until Touch() drops them here and below. World setters convert into the
 * parent's space and store a local value. An object without a parent is ordered by its scene's
 * root list instead of a parent's child list.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

Vec3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quat Transform::rotation() const {
  // Kept for a root too: its children's rotations are known only while its own is.
  if (!worldRotationKnown_) {
    // Asking the parent first also fills the parent's cache. ForgetWorldPose() relies on that: it
    // stops at a transform with nothing cached, taking its descendants to have nothing either.
    worldRotation_ = parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
    worldRotationKnown_ = true;
  }
  return worldRotation_;
}

void Transform::SetRotation(Quat q) {
  // World rotation is parent times local, so the parent's inverse goes on the left to recover the
  // local part.
  localRotation_ = parent_ ? (Quat::Inverse(parent_->rotation()) * q).Normalized() : q.Normalized();
  Touch();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplies scales axis by axis and ignores rotations between the levels, so under a turned,
  // unevenly scaled parent it is only an approximation.
  for (Transform* t = parent_; t; t = t->parent_) s = Vec3::Scale(s, t->localScale_);
  return s;
}

Mat4 Transform::localToWorldMatrix() const {
  if (!worldMatrixKnown_) {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldMatrixKnown_ = true;
  }
  return worldMatrix_;
}

void Transform::Translate(Vec3 d, Space space) {
  // A Self delta is turned by the world rotation but not scaled, so its length stays in world
  // units.
  SetPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void Transform::Rotate(Vec3 e, Space space) {
  Quat q = Quat::Euler(e);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 p, Vec3 up) {
  Vec3 d = p - position();
  // A target practically at the object's own position gives no direction, so the rotation is kept.
  if (d.SqrMagnitude() > kEpsilon) SetRotation(Quat::LookRotation(d, up));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError("Transform child out of bounds: " + std::to_string(index) + " of " +
                    gameObject().name());
    return nullptr;
  }
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
  if (parent_) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == this) return static_cast<int>(i);
    return 0;
  }
  Scene* s = gameObject().scene();
  if (!s) return 0;
  const auto& roots = s->rootObjects();
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i] == &gameObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, so the largest index is the end of the shortened list.
    // SetAsLastSibling() counts on this with its huge index.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
  } else if (Scene* s = gameObject().scene()) {
    s->RemoveRoot(&gameObject());
    s->AddRoot(&gameObject(), index);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Walks one name per level and takes the first child that matches: "Body/Door" finds Body among
// the children, then Door among Body's. Only direct children are searched at each step, and a
// missing name gives null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name() == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself, which lets SetParent() refuse self-parenting and cycles
// with one test.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Debug::LogError("Cannot make '" + gameObject().name() + "' a child of its own descendant");
    return;
  }
  // The world pose must be read before parent_ changes, since these getters go through the old
  // parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  GameObject& go = gameObject();
  if (parent_) std::erase(parent_->children_, this);
  else if (go.scene_) go.scene_->RemoveRoot(&go);
  parent_ = newParent;
  Scene* targetScene = newParent ? newParent->gameObject().scene_ : go.scene_;
  if (targetScene != go.scene_) go.MoveToScene(targetScene);
  if (newParent) newParent->children_.push_back(this);
  else if (go.scene_) go.scene_->AddRoot(&go);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
    // Divides the parent's scale out: world 2 under a parent of 4 gives local 0.5. An axis where
    // the parent is nearly 0 keeps the world value, avoiding a division by zero.
    auto safe = [](float a, float b) { return std::fabs(b) > kEpsilon ? a / b : a; };
    localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
  }
  // Needed even after the setters above: the scale was written directly, and without
  // worldPositionStays nothing else has dropped the world pose cached under the old parent.
  Touch();
  go.RefreshActive();
}

}  // namespace eng
