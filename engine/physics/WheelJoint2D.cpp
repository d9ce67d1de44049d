/*
 * Stores the settings of a wheel joint and hands them to the current World2D, which keeps the
 * built joint behind record_. Each setter writes its field first and then calls Changed, whose
 * flag tells the world whether the joint must be rebuilt. While there is no record, values just
 * wait in the fields.
 */
#include "engine/physics/WheelJoint2D.h"
#include "engine/core/Reflection.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/World2D.h"

namespace eng {
namespace {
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

void WheelJoint2D::Changed(bool rebuild) {
  if (record_)
    if (auto* w = W()) w->JointChanged(*this, rebuild);
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  Changed(true);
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
  // Box2D can switch or retune the motor on a live joint, so no rebuild is requested. Bodies,
  // anchors and the collision flag are fixed when a joint is created.
  Changed(false);
}
void WheelJoint2D::SetMotor(JointMotor2D m) {
  motor_ = m;
  Changed(false);
}
void WheelJoint2D::SetSuspension(JointSuspension2D s) {
  suspension_ = s;
  // The suspension angle sets the joint's axis, which Box2D fixes at creation, hence the rebuild.
  Changed(true);
}
void WheelJoint2D::SetEnableCollision(bool e) {
  enableCollision_ = e;
  Changed(true);
}

float WheelJoint2D::jointSpeed() const {
  if (!record_ || !record_->wheel) return 0;
  // Box2D counts counter-clockwise radians as positive, while the motor counts clockwise degrees,
  // so the sign flips: about -3.14 reads as 180.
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
  // These bind to the members themselves and not to the setters.
  t.Field("connectedBody", &WheelJoint2D::connectedBody_)
      .Field("anchor", &WheelJoint2D::anchor_)
      .Field("connectedAnchor", &WheelJoint2D::connectedAnchor_)
      .Field("autoConfigureConnectedAnchor", &WheelJoint2D::autoConfigureConnectedAnchor_)
      .Field("useMotor", &WheelJoint2D::useMotor_)
      .Field("motor", &WheelJoint2D::motor_)
      .Field("suspension", &WheelJoint2D::suspension_)
      .Field("enableCollision", &WheelJoint2D::enableCollision_);
}

}  // namespace eng
