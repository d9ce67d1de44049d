/*
 * Keeps the registry of enabled cameras and converts points and rays between world space, the
 * camera's viewport and screen pixels. The way out runs through viewMatrix and projectionMatrix;
 * the way back inverts no projection but rebuilds the view-space point from the field of view or
 * the orthographic size. Both ways must therefore agree on the same aspect, pixel rectangle and
 * depth in z. Nothing derived is cached, so results follow the current Screen size and transform
 * at each call.
 */
#include "engine/physics/Camera.h"
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& Enabled() {
  // Never destroyed: a scene unloaded while the program exits still finds it.
  static auto* list = new std::vector<Camera*>;
  return *list;
}
}  // namespace

Camera* Camera::main() {
  Camera* best = nullptr;
  // Only a strictly greater depth replaces the pick, so on a tie the camera enabled first wins.
  for (Camera* c : Enabled())
    if (c->CompareTag("MainCamera") && (!best || c->depth_ > best->depth_)) best = c;
  return best;
}

std::vector<Camera*> Camera::allCameras() {
  // Sorts a copy, so the registry keeps its enabling order, which the stable sort then preserves
  // among equal depths.
  std::vector<Camera*> out = Enabled();
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth_ < b->depth_; });
  return out;
}

void Camera::OnEnable() {
  auto& v = Enabled();
  // Without the search, a repeated OnEnable would make allCameras return this camera twice.
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

// The registry holds raw pointers, so a camera destroyed while still listed must leave it here;
// erasing an absent one does nothing.
Camera::~Camera() { std::erase(Enabled(), this); }

// The limits keep the tangent of the half angle positive and finite: 179 degrees gives tan(89.5),
// about 115, while 180 would have no usable value.
void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f); }

bool Camera::SetOrthographicSize(float size) {
  // The negated comparison also refuses NaN, which a plain size <= 0 test would let through.
  if (!(size > 0) || !std::isfinite(size)) {
    Debug::LogError("Camera on '" + gameObject().name() + "': an orthographic size must be above 0, got " +
                    std::to_string(size));
    return false;
  }
  orthographicSize_ = size;
  return true;
}

bool Camera::SetNearClipPlane(float n) {
  if (!(n > 0) || !std::isfinite(n)) {
    Debug::LogError("Camera on '" + gameObject().name() + "': the near clip plane must be above 0, got " + std::to_string(n));
    return false;
  }
  // Not compared with far_, so the planes can be changed one at a time: going from 0.3 and 1000 to
  // 2000 and 5000 passes through near 2000 with far 1000.
  near_ = n;
  return true;
}

bool Camera::SetFarClipPlane(float f) {
  if (!(f > 0) || !std::isfinite(f)) {
    Debug::LogError("Camera on '" + gameObject().name() + "': the far clip plane must be above 0, got " + std::to_string(f));
    return false;
  }
  far_ = f;
  return true;
}

bool Camera::SetClipPlanes(float n, float f) {
  // A finite f above n also makes n finite, so one isfinite call covers both. Neither plane is
  // stored unless the pair passes.
  if (!(n > 0 && f > n) || !std::isfinite(f)) {
    Debug::LogError("Camera on '" + gameObject().name() + "': clip planes need 0 < near < far, got " +
                    std::to_string(n) + " and " + std::to_string(f));
    return false;
  }
  near_ = n;
  far_ = f;
  return true;
}

void Camera::SetRect(ViewportRect r) {
  float x0 = Clamp01(r.x), y0 = Clamp01(r.y);
  // Clamps the edges, not the size, so the part off the screen is cut away: x -0.25 with width 1
  // is stored as x 0 and width 0.75.
  float x1 = Clamp01(r.x + r.width), y1 = Clamp01(r.y + r.height);
  rect_ = {x0, y0, x1 - x0, y1 - y0};
}

Vec4 Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float x0 = Clamp01(rect_.x), y0 = Clamp01(rect_.y);
  float x1 = Clamp01(rect_.x + rect_.width), y1 = Clamp01(rect_.y + rect_.height);
  // Width travels in z and height in w. The right half of a 1920 by 1080 screen gives 960, 0, 960,
  // 1080.
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
  Vec4 r = pixelRect();
  // A rectangle without height falls back to a square aspect instead of dividing by zero.
  return r.w > 0 ? r.z / r.w : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // Inverts the camera's pose at unit scale, matching ViewportToWorldPoint, which applies only
  // rotation and position.
  return Mat4::TRS(transform().position(), transform().rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::projectionMatrix() const {
  return orthographic_ ? Mat4::Orthographic(orthographicSize_, aspect(), near_, far_)
                       : Mat4::Perspective(fieldOfView_, aspect(), near_, far_);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 v = viewMatrix().MultiplyPoint(world);
  Vec4 clip = projectionMatrix().Multiply({v.x, v.y, v.z, 1});
  // The divisor reaches 0 for a perspective point level with the camera, so a tiny value stands in
  // for it.
  float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // Maps -1..1 to 0..1. The z returned is view-space depth, not clip depth, because
  // ViewportToWorldPoint needs it to undo the projection.
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToScreenPoint(Vec3 vp) const {
  Vec4 r = pixelRect();
  return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  Vec4 r = pixelRect();
  // An empty rectangle yields 0 on that axis rather than a division by zero.
  return {r.z > 0 ? (s.x - r.x) / r.z : 0.0f, r.w > 0 ? (s.y - r.y) / r.w : 0.0f, s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
  // The view-space point at depth z whose projection lands on the viewport point.
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
  Vec3 local;
  if (orthographic_) {
    // The sideways offset does not grow with depth: size 5 and aspect 2 put the right edge 10
    // units from the axis.
    local = {nx * orthographicSize_ * aspect(), ny * orthographicSize_, vp.z};
  } else {
    // Half the view's height at depth 1. At 60 degrees it is about 0.577, so at depth 10 the top
    // edge lies 5.77 above the axis.
    float t = std::tan(fieldOfView_ * kDeg2Rad * 0.5f);
    local = {nx * t * aspect() * vp.z, ny * t * vp.z, vp.z};
  }
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vec2 vp) const {
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
  Quat q = transform().rotation();
  Vec3 p = transform().position();
  if (orthographic_) {
    // Orthographic rays are parallel, so the viewport point moves the origin and not the
    // direction.
    Vec3 origin = p + q * Vec3{nx * orthographicSize_ * aspect(), ny * orthographicSize_, near_};
    return Ray(origin, q * Vec3::Forward());
  }
  float t = std::tan(fieldOfView_ * kDeg2Rad * 0.5f);
  // With z left at 1, dir * near_ lands exactly on the near plane; a normalised direction would
  // fall short of it away from the centre.
  Vec3 dir{nx * t * aspect(), ny * t, 1};
  return Ray(p + q * (dir * near_), q * dir);
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
  Vec3 vp = ScreenToViewportPoint({s.x, s.y, 0});
  return ViewportPointToRay({vp.x, vp.y});
}

void ViewportRect::Reflect(TypeBuilder<ViewportRect>& t) {
  t.Field("x", &ViewportRect::x)
      .Field("y", &ViewportRect::y)
      .Field("width", &ViewportRect::width)
      .Field("height", &ViewportRect::height);
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  // Registers setters, not fields, so reflected values meet the same clamps and refusals as those
  // set in code.
  t.Property("orthographic", &Camera::orthographic, &Camera::SetOrthographic)
      .Property("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView)
      .Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize, "above 0")
      .Property("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane, "above 0")
      .Property("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane, "above 0")
      .Property("rect", &Camera::rect, &Camera::SetRect)
      .Property("depth", &Camera::depth, &Camera::SetDepth)
      .Property("clearFlags", &Camera::clearFlags, &Camera::SetClearFlags)
      .Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor)
      .Property("cullingMask", &Camera::cullingMask, &Camera::SetCullingMask);
}

}  // namespace eng
