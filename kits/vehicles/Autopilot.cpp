/*
 * Steers a vehicle along the children of a path object and offers this to automation scripts.
 * Begin resets the progress; from then on each FixedUpdate checks vehicle and path, advances the
 * waypoint when it is reached, and hands the vehicle a request with target, following point and
 * speeds. Reaching the end sets finished but keeps the vehicle held by its stop controls until
 * Stop releases it. The script step finds the player's vehicle, adds an autopilot if it has none,
 * and sets its options before calling Begin.
 */
#include "kits/vehicles/Autopilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Automation.h"
#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kits/vehicles/CarController.h"
#include "kits/vehicles/CarKit.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace kits {

namespace {
constexpr float kParkingSpeed = 1.5f;  // m/s over a last waypoint with an arrive radius
constexpr float kParkRadius = 0.6f;    // m: "park" stops the vehicle this close to its bay's point
constexpr const char* kStepForm =
    "autopilot @PATH [SPEED] [loop] [reverse] [park] | autopilot wait SECONDS | autopilot stop";
}  // namespace

std::vector<eng::Transform*> Autopilot::Points() const {
  eng::Transform* root = path.Get();
  if (!root) return {};
  return root->children();
}

// If no waypoint qualifies as ahead, the index stays at 0 and the chain starts from its first
// point.
void Autopilot::Begin(eng::Transform* pathRoot, bool fromNearest) {
  path = pathRoot;
  waypoint = 0;
  laps = 0;
  finished = false;
  warned_ = false;
  driving_ = true;
  started_ = true;
  // Asked to: join at the nearest waypoint ahead (within 70 degrees of the heading).
  if (!fromNearest) return;
  DrivableVehicle* v = DrivableVehicle::On(gameObject());
  const eng::Transform& t = v ? v->DriveTransform() : transform();
  eng::Vec3 fwd = t.forward();
  fwd.y = 0;
  fwd = fwd.Normalized();
  auto points = Points();
  float best = 1e30f;
  for (size_t i = 0; i < points.size(); ++i) {
    eng::Vec3 to = points[i]->position() - t.position();
    to.y = 0;
    float d = to.Magnitude();
    // Since fwd has unit length, the dot product is the distance ahead: a point 10 m away must lie
    // more than 3.42 m forward. Points within reachRadius are passed over because they would count
    // as reached at once.
    bool ahead = d > reachRadius && eng::Vec3::Dot(to, fwd) > std::cos(70.0f * eng::kDeg2Rad) * d;
    if (ahead && d < best) {
      best = d;
      waypoint = static_cast<int>(i);
    }
  }
}

// Progress and the finished flag stay as they are; only Begin resets them.
void Autopilot::Stop() {
  driving_ = false;
  if (DrivableVehicle* v = DrivableVehicle::On(gameObject())) v->ReleaseDriver();
}

void Autopilot::Start() {
  // Set up in a scene with a path: drive from the first step on.
  if (!started_ && path) Begin(path.Get());
}

void Autopilot::OnDisable() { Stop(); }

// Logs a problem once until the next Begin. Since driving_ stays set, the vehicle sets off by
// itself as soon as a later step finds the problem gone.
bool Autopilot::Check(DrivableVehicle*& vehicle) {
  vehicle = DrivableVehicle::On(gameObject());
  std::string problem;
  if (!vehicle) problem = "has no vehicle to drive";
  else if (!path) problem = "has no path to follow";
  else if (path->childCount() == 0) problem = "has a path '" + path->gameObject().name() + "' without waypoints";
  if (problem.empty()) return true;
  if (!warned_) eng::Debug::LogError("Autopilot on '" + gameObject().name() + "' " + problem + ": it does nothing");
  warned_ = true;
  return false;
}

float Autopilot::CornerSpeed(int index) const {
  auto points = Points();
  const int n = static_cast<int>(points.size());
  if (n < 2) return minCornerSpeed;
  const bool last = index == n - 1;
  if (last && !loop) return std::min(speed, arriveRadius > 0 ? kParkingSpeed : minCornerSpeed);  // arrive slowly
  eng::Vec3 here = points[index]->position();
  // The first waypoint of an open chain has no predecessor, so the autopilot's own position stands
  // in for it.
  eng::Vec3 before = index > 0 ? points[index - 1]->position() : (loop ? points[n - 1]->position() : transform().position());
  eng::Vec3 after = points[(index + 1) % n]->position();
  eng::Vec3 a = here - before, b = after - here;
  a.y = b.y = 0;
  float angle = eng::Vec3::Angle(a, b);  // 0 straight on, 90 a right angle
  // Bends up to 15 degrees keep full speed, 90 degrees and more get the corner speed. With speed
  // 12 and minCornerSpeed 5, a 52.5 degree bend gives t 0.5 and 8.5 m/s.
  float t = std::clamp((angle - 15.0f) / 75.0f, 0.0f, 1.0f);
  // The min keeps a corner speed set above the cruising speed from making the vehicle accelerate
  // into bends.
  return speed + (std::min(speed, minCornerSpeed) - speed) * t;
}

void Autopilot::FixedUpdate() {
  if (!driving_) return;
  DrivableVehicle* vehicle = nullptr;
  if (!Check(vehicle)) return;
  auto points = Points();
  const int n = static_cast<int>(points.size());
  // The index is an exposed field and the path may lose children, so it is brought back into range
  // each step. Check has ensured that n is at least 1.
  waypoint = std::clamp(waypoint, 0, n - 1);
  const eng::Transform& drive = vehicle->DriveTransform();
  // The stop controls are renewed every step, so the vehicle stays under the autopilot after
  // arrival.
  if (finished) {
    vehicle->SetDriverControls(vehicle->StopControls());
    return;
  }
  // Reached: close enough, or passed close by (it lies behind).
  eng::Vec3 to = points[waypoint]->position() - drive.position();
  to.y = 0;
  float d = to.Magnitude();
  // Flipped when reversing, so that "behind" is judged against the direction of travel.
  eng::Vec3 fwd = drive.forward() * (reverse ? -1.0f : 1.0f);
  fwd.y = 0;
  bool behind = eng::Vec3::Dot(to, fwd) < 0;
  const float radius = waypoint == n - 1 && !loop && arriveRadius > 0 ? arriveRadius : reachRadius;
  // With radius 4, a point counts within 4 m, or within 10 m once it lies behind; a near miss thus
  // doesn't force the vehicle to turn back.
  if (d < radius || (behind && d < 2.5f * radius)) {
    if (waypoint == n - 1) {
      if (loop) {
        waypoint = 0;
        ++laps;
      } else {
        finished = true;
        return;
      }
    } else {
      ++waypoint;
    }
  }
  AutopilotRequest r;
  r.target = points[waypoint]->position();
  r.next = points[(waypoint + 1) % n]->position();
  // After the last point of an open chain there is no further leg, so the wrapped index must not
  // aim the vehicle at the first one.
  if (waypoint == n - 1 && !loop) r.next = r.target;
  r.speed = speed;
  r.cornerSpeed = CornerSpeed(waypoint);
  r.reverse = reverse;
  vehicle->SetDriverControls(vehicle->AutopilotControls(r));
}

DrivableVehicle* Autopilot::PlayerVehicle() {
  if (CarController* car = CarKit::PlayerVehicle(); car && car->TakesPlayerInput()) return car;
  for (DrivableVehicle* v : eng::GameObject::FindObjectsOfType<DrivableVehicle>())
    if (v->isActiveAndEnabled() && v->TakesPlayerInput()) {
      // Held still by someone else (a switcher parking it) is not the player's; driven by
      // its own autopilot still is.
      auto* own = v->GetComponent<Autopilot>();
      if (!v->hasDriver() || (own && own->driving())) return v;
    }
  // Falls back to the car kit's vehicle even when it takes no input at the moment; this may be
  // null.
  return CarKit::PlayerVehicle();
}

namespace {

// Accepts a finite number above 0 that fills the whole word: "12" passes, while "12m", "0", "-3"
// and "inf" fail.
bool ParseNumber(const std::string& s, float& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out) && out > 0;
}

Autopilot* PlayerAutopilot(std::string& error) {
  DrivableVehicle* v = Autopilot::PlayerVehicle();
  if (!v) {
    error = "no vehicle is under the player's control";
    return nullptr;
  }
  Autopilot* a = v->GetComponent<Autopilot>();
  return a ? a : v->gameObject().AddComponent<Autopilot>();
}

bool AutopilotStep(const std::vector<std::string>& w, const eng::Automation::StepContext& ctx, std::string& error) {
  auto usage = [&] {
    error = std::string("expected '") + kStepForm + "'";
    return false;
  };
  if (w.size() >= 2 && w[1] == "stop") {
    if (w.size() != 2) return usage();
    Autopilot* a = PlayerAutopilot(error);
    if (!a) return false;
    a->Stop();
    return true;
  }
  if (w.size() >= 2 && w[1] == "wait") {
    float seconds;
    if (w.size() != 3 || !ParseNumber(w[2], seconds)) return usage();
    Autopilot* a = PlayerAutopilot(error);
    if (!a) return false;
    // Stepping frames can destroy the vehicle, so the autopilot is held by a Ref that is tested
    // again before each use.
    eng::Ref<Autopilot> held = a;
    // The time is counted in frames at 60 per second: "wait 2.5" steps at most 150. A looping
    // autopilot doesn't finish, so waiting on it runs to the limit and fails.
    int frames = static_cast<int>(std::ceil(seconds * 60.0f));
    for (int i = 0; i < frames; ++i) {
      if (!held) {
        error = "the autopilot's vehicle is gone";
        return false;
      }
      if (held->finished) return true;
      ctx.stepFrames(1);
    }
    // Catches an arrival during the very last frame, which the loop no longer tests.
    if (held && held->finished) return true;
    error = "the autopilot did not reach the last waypoint within " + w[2] + " s (heading for waypoint " +
            std::to_string(held ? held->waypoint : -1) + ")";
    return false;
  }
  if (w.size() < 2 || w.size() > 6 || w[1].size() < 2 || w[1][0] != '@') return usage();
  eng::GameObject* root = ctx.resolveObject(w[1].substr(1), error);
  if (!root) return false;
  if (root->transform().childCount() == 0) {
    error = "'" + root->name() + "' has no waypoints (children)";
    return false;
  }
  // 0 means that no speed was given, and the autopilot then keeps its own. The three flags differ:
  // leaving one out switches it off.
  float speed = 0;
  bool loop = false, reverse = false, park = false;
  for (size_t i = 2; i < w.size(); ++i) {
    if (w[i] == "loop") loop = true;
    else if (w[i] == "reverse") reverse = true;
    else if (w[i] == "park") park = true;
    else if (!ParseNumber(w[i], speed)) return usage();
  }
  // Fetched only after every word has parsed, so a mistyped step changes nothing on the vehicle.
  Autopilot* a = PlayerAutopilot(error);
  if (!a) return false;
  if (speed > 0) a->speed = speed;
  a->loop = loop;
  a->reverse = reverse;
  a->arriveRadius = park ? kParkRadius : 0.0f;
  a->Begin(&root->transform(), loop);  // a loop is joined where the vehicle stands
  return true;
}

}  // namespace

void RegisterAutopilotStep() {
  eng::Automation::AddScriptStep("autopilot", kStepForm, AutopilotStep);
  // "wait until player ...": the vehicle the player drives now, across hand-overs.
  eng::Automation::AddScriptSubject("player", []() -> std::optional<eng::Automation::WatchedState> {
    DrivableVehicle* v = Autopilot::PlayerVehicle();
    if (!v) return std::nullopt;
    const eng::Transform& t = v->DriveTransform();
    return eng::Automation::WatchedState{t.position(), t.forward(), v->ForwardSpeed()};
  });
}

// Speeds and reachRadius must be above 0, whereas arriveRadius may be 0, which selects reachRadius
// for the last point.
void Autopilot::Reflect(eng::TypeBuilder<Autopilot>& t) {
  t.Field("path", &Autopilot::path)
      .Field("speed", &Autopilot::speed, eng::AboveAndUpTo(0.0f, 200.0f))
      .Field("minCornerSpeed", &Autopilot::minCornerSpeed, eng::AboveAndUpTo(0.0f, 200.0f))
      .Field("reachRadius", &Autopilot::reachRadius, eng::AboveAndUpTo(0.0f, 100.0f))
      .Field("loop", &Autopilot::loop)
      .Field("reverse", &Autopilot::reverse)
      .Field("arriveRadius", &Autopilot::arriveRadius, eng::InRange(0.0f, 100.0f))
      .Field("waypoint", &Autopilot::waypoint)
      .Field("laps", &Autopilot::laps)
      .Field("finished", &Autopilot::finished)
      .Method("Stop", &Autopilot::Stop);
}

}  // namespace kits
