/*
 * Turns the state of a car's chassis into skid sound, dust, ground marks and exhaust smoke. Update
 * reads speed and wheel grip from the CarController on the same object, passes the number of
 * sliding wheels to Set for sound and dust, then gives each wheel to Mark. A mark is held twice:
 * in open_ while its wheel still extends it, and in marks_ for as long as it lies on the ground.
 * Ending a slide therefore only drops the first reference.
 */
#include "kits/vehicles/SkidEffects.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Graphics.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/media/LineRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "kits/vehicles/CarController.h"

namespace kits {
namespace {

bool EffectsDrawn() { return eng::Application::effectsSimulated() && eng::Graphics::settings().effects; }

/// The scene's holder of every car's marks: they stay where they were drawn as the car goes on.
eng::GameObject* MarksRoot() {
  // Looked up by name at each use, so no pointer is kept that could outlive the scene's objects.
  static constexpr const char* kName = "SkidMarks";
  if (eng::GameObject* root = eng::GameObject::Find(kName)) return root;
  return eng::GameObject::Create(kName);
}

constexpr float kMarkStep = 0.35f;    // metres between a mark's points
constexpr float kMarkLift = 0.03f;    // over the ground, so the ground never shows through
constexpr float kMarkWidth = 0.24f;
const eng::Color kMarkColor{0.06f, 0.06f, 0.06f, 0.55f};

}  // namespace

void SkidEffects::Start() {
  if (EffectsDrawn()) MakeExhaust();
}

void SkidEffects::MakeExhaust() {
  // The pipe under the back of the body, on the left, blowing backwards.
  eng::Vec3 pipe{-0.45f, 0.3f, -2.1f};
  // The first solid box found stands for the body; without one the fixed position above is used.
  for (eng::BoxCollider* box : GetComponentsInChildren<eng::BoxCollider>())
    if (!box->isTrigger()) {
      const eng::Transform& t = box->transform();
      // The middle of the box's rear face, half the length behind its centre, taken through world
      // space into this object's space because the box may sit on a child.
      const eng::Vec3 back = t.TransformPoint(box->center() - eng::Vec3{0, 0, box->size().z * 0.5f});
      const eng::Vec3 local = transform().InverseTransformPoint(back);
      // A quarter of the scaled width to the left: a box 1.8 wide at scale 1 gives -0.45. The
      // height is 0.25 below the box's centre but never under 0.2.
      pipe = {-0.25f * box->size().x * t.lossyScale().x, std::max(0.2f, local.y - 0.25f), local.z - 0.05f};
      break;
    }
  eng::GameObject* object = eng::GameObject::Create("Exhaust");
  // Inactive while it is put together, so that the particle system starts with the settings below
  // and not with its defaults.
  object->SetActive(false);
  object->transform().SetParent(&transform(), false);
  object->transform().SetLocalPosition(pipe);
  object->transform().SetLocalEulerAngles({-10, 180, 0});
  auto* ps = object->AddComponent<eng::ParticleSystem>();
  ps->loop = true;
  ps->duration = 1;
  ps->startLifetime = 0.7f;
  ps->startSpeed = 1.2f;
  ps->startSize = 0.16f;
  ps->endSizeFactor = 4.5f;
  ps->startColor = {0.42f, 0.42f, 0.44f, 0.32f};
  ps->endAlphaFactor = 0;
  ps->rateOverTime = 8;
  ps->maxParticles = 40;
  ps->gravityModifier = -0.03f;
  ps->shape = eng::ParticleShape::Cone;
  ps->angle = 12;
  ps->radius = 0.04f;
  object->SetActive(true);
  exhaust_ = ps;
}

void SkidEffects::Update() {
  auto* car = GetComponent<CarController>();
  if (!car) {
    if (!warned_) eng::Debug::LogError("SkidEffects on '" + gameObject().name() + "' needs a CarController on its object");
    warned_ = true;
    return;
  }
  // Total velocity counts as well, because a car sliding sideways has hardly any forward speed.
  const bool moving = std::fabs(car->ForwardSpeed()) > minSpeed || car->chassis().velocity().Magnitude() > minSpeed;
  int wheels = moving ? car->slidingWheels() : 0;
  Set(wheels > 0, wheels);
  // From 8 puffs a second at rest to 38 at full engine speed; half speed gives 23.
  if (eng::ParticleSystem* ps = exhaust_.Get()) ps->rateOverTime = 8 + 30 * std::clamp(car->EngineSpeed(), 0.0f, 1.0f);
  // Sound and dust are already handled above; only the marks depend on effects being drawn.
  if (!EffectsDrawn()) return;
  const RaycastChassis& chassis = car->chassis();
  // Also refills the list after OnDisable emptied it. Every wheel then starts without an open
  // mark.
  if (static_cast<int>(open_.size()) != chassis.wheelCount()) open_.assign(static_cast<size_t>(chassis.wheelCount()), {});
  for (int i = 0; i < chassis.wheelCount(); ++i) {
    const bool slides = moving && chassis.WheelOnGround(i) && chassis.Grip(i) < 0.75f;
    Mark(i, slides, chassis.ContactPoint(i));
  }
}

void SkidEffects::Mark(int wheel, bool slides, eng::Vec3 contact) {
  eng::Ref<eng::LineRenderer>& open = open_[static_cast<size_t>(wheel)];
  if (!slides) {
    // The wheel forgets its mark, which stays on the ground through marks_; the next slide starts
    // a new one.
    open = {};
    return;
  }
  const eng::Vec3 point = contact + eng::Vec3::Up() * kMarkLift;
  eng::LineRenderer* line = open.Get();
  std::vector<eng::Vec3> start{point};
  if (line && line->positionCount() >= kMarkPoints) {
    // A long slide goes on in a new mark from where the last one ends.
    start = {line->positions.back(), point};
    line = nullptr;
  }
  if (!line) {
    eng::GameObject* object = eng::GameObject::Create("SkidMark");
    object->transform().SetParent(&MarksRoot()->transform(), false);
    line = object->AddComponent<eng::LineRenderer>();
    line->startWidth = line->endWidth = kMarkWidth;
    line->startColor = line->endColor = kMarkColor;
    line->castShadows = false;
    line->positions = start;
    open = line;
    marks_.push_back(line);
    // A mark already destroyed elsewhere yields null here and is simply dropped from the queue.
    while (marks_.size() > static_cast<size_t>(kMaxMarks)) {
      if (eng::LineRenderer* old = marks_.front().Get()) eng::GameObject::Destroy(&old->gameObject());
      marks_.pop_front();
    }
    return;
  }
  // Points closer than the step are skipped, so a full mark of 60 points covers about 59 x 0.35 =
  // 20.65 metres.
  if ((point - line->positions.back()).Magnitude() >= kMarkStep) line->positions.push_back(point);
}

void SkidEffects::Set(bool on, int wheels) {
  if (eng::AudioSource* src = skidSound.Get()) {
    // One sliding wheel gives 0.4, four give 0.85.
    src->volume = 0.25f + 0.15f * wheels;
    if (on && !src->isPlaying()) {
      src->clip = eng::AudioClipRef("skid");
      src->loop = true;
      src->Play();
    } else if (!on && src->isPlaying()) {
      src->Stop();
    }
  }
  // Past this point only a change counts, so the dust is not started anew on every frame of a
  // slide.
  if (on == sliding_) return;
  sliding_ = on;
  for (const auto& d : dust)
    if (eng::ParticleSystem* ps = d.Get()) {
      if (on) ps->Play();
      else ps->Stop();
    }
}

void SkidEffects::OnDisable() {
  Set(false, 0);
  // Without this a wheel sliding again after re-enabling would join its old mark across the gap.
  open_.clear();
}

void SkidEffects::Reflect(eng::TypeBuilder<SkidEffects>& t) {
  t.Field("dust", &SkidEffects::dust).Field("skidSound", &SkidEffects::skidSound).Field("minSpeed", &SkidEffects::minSpeed);
}

}  // namespace kits
