/*
 * Holds the settings of a 2D wheel joint and hands the joint to the current 2D world, which adds
 * it on enable and removes it on disable. Setters store the new value first and then call Changed,
 * which tells the world only while the joint has a record. Motor edits go through without asking
 * for a rebuild, while edits to the connected body, anchors, suspension or collision ask for one.
 * Refused values are logged and leave the old setting in place.
 */
#include "engine/physics/WheelJoint2D.h"
#include "engine/core/Reflection.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/World2D.h"

namespace eng {
namespace {
// Looked up afresh on each call; callers test for null, so with no current world an edit changes
// only the stored fields.
detail::World2D* W() { return detail::World2D::Current(); }
}  // namespace

WheelJoint2D::~WheelJoint2D() {
  if (record_)
    if (auto* w = W()) w->RemoveJoint(*this);
}

void WheelJoint2D::OnEnable() {
  if (auto* w = W()) w->AddJoint(*this);
}

void WheelJoint2D::OnDisable() {
  if (auto* w = W()) w->RemoveJoint(*this);
}

// Without a record the edit just stays in the fields, which AddJoint can read later since it
// receives the whole joint.
void WheelJoint2D::Changed(bool rebuild) {
  if (record_)
    if (auto* w = W()) w->JointChanged(*this, rebuild);
}

bool WheelJoint2D::SetConnectedBody(Rigidbody2D* body) {
  // Null passes this check and clears the connection; only a body on the joint's own object is
  // refused.
  if (body && &body->gameObject() == &gameObject()) {
    Debug::LogError("WheelJoint2D on '" + gameObject().name() + "': the connected body must be another object's");
    return false;
  }
  connectedBody_ = body;
  Changed(true);
  return true;
}
void WheelJoint2D::SetAnchor(Vec2 a) {
  anchor_ = a;
  Changed(true);
}
void WheelJoint2D::SetConnectedAnchor(Vec2 a) {
  connectedAnchor_ = a;
  Changed(true);
}
void WheelJoint2D::SetAutoConfigureConnectedAnchor(bool a) {
  autoConfigureConnectedAnchor_ = a;
  Changed(true);
}
void WheelJoint2D::SetUseMotor(bool use) {
  useMotor_ = use;
  Changed(false);
}
bool WheelJoint2D::SetMotor(JointMotor2D m) {
  // Written as !(x >= 0) so that NaN is refused too, since NaN >= 0 is false; a torque of 0
  // passes, -1 does not.
  if (!std::isfinite(m.motorSpeed) || !(m.maxMotorTorque >= 0) || !std::isfinite(m.maxMotorTorque)) {
    Debug::LogError("WheelJoint2D on '" + gameObject().name() + "': a motor needs a finite speed and a torque of 0 or more");
    return false;
  }
  motor_ = m;
  Changed(false);
  return true;
}
bool WheelJoint2D::SetSuspension(JointSuspension2D s) {
  if (!std::isfinite(s.angle) || !(s.frequency >= 0) || !(s.dampingRatio >= 0) || !std::isfinite(s.frequency) ||
      !std::isfinite(s.dampingRatio)) {
    Debug::LogError("WheelJoint2D on '" + gameObject().name() +
                    "': a suspension needs a finite angle and a frequency and damping ratio of 0 or more");
    return false;
  }
  suspension_ = s;
  Changed(true);
  return true;
}
void WheelJoint2D::SetEnableCollision(bool e) {
  enableCollision_ = e;
  Changed(true);
}

float WheelJoint2D::jointSpeed() const {
  if (!record_ || !record_->wheel) return 0;
  // Sign is flipped and radians become degrees: 2 rad/s from the joint reads as about -114.6.
  return -record_->wheel->GetJointAngularSpeed() * kRad2Deg;
}

void JointMotor2D::Reflect(TypeBuilder<JointMotor2D>& t) {
  t.Field("motorSpeed", &JointMotor2D::motorSpeed)
      .Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

void JointSuspension2D::Reflect(TypeBuilder<JointSuspension2D>& t) {
  t.Field("dampingRatio", &JointSuspension2D::dampingRatio)
      .Field("frequency", &JointSuspension2D::frequency)
      .Field("angle", &JointSuspension2D::angle);
}

void WheelJoint2D::Reflect(TypeBuilder<WheelJoint2D>& t) {
  // Writes go through SetConnectedBody, so a reflected value meets the same own-object check and
  // its refusal is returned.
  t.Property(
       "connectedBody", [](const WheelJoint2D& j) { return j.connectedBody_; },
       [](WheelJoint2D& j, Ref<Rigidbody2D> body) { return j.SetConnectedBody(body.Get()); }, "another object's body")
      .Property("anchor", &WheelJoint2D::anchor, &WheelJoint2D::SetAnchor)
      .Property("connectedAnchor", &WheelJoint2D::connectedAnchor, &WheelJoint2D::SetConnectedAnchor)
      .Property("autoConfigureConnectedAnchor", &WheelJoint2D::autoConfigureConnectedAnchor,
                &WheelJoint2D::SetAutoConfigureConnectedAnchor)
      .Property("useMotor", &WheelJoint2D::useMotor, &WheelJoint2D::SetUseMotor)
      .Property("motor", &WheelJoint2D::motor, &WheelJoint2D::SetMotor, "a finite speed, a torque of 0 or more")
      .Property("suspension", &WheelJoint2D::suspension, &WheelJoint2D::SetSuspension,
                "a finite angle, a frequency and damping ratio of 0 or more")
      .Property("enableCollision", &WheelJoint2D::enableCollision, &WheelJoint2D::SetEnableCollision);
}

}  // namespace eng
