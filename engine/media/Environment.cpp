/*
 * Answers which look a scene is drawn with. Environments list themselves while enabled, Choose
 * stores one name for the whole program, and Current combines the two each time it is asked, so
 * choosing may come before or after enabling. The name outlives any scene, and listed references
 * that no longer resolve are skipped.
 */
#include "engine/media/Environment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldRange.h"
#include "engine/core/Reflection.h"

namespace eng {
namespace {

struct EnvironmentState {
  std::vector<Ref<Environment>> enabled;  // in the order they were enabled
  std::string chosen;
};

EnvironmentState& State() {
  // Never destroyed: a scene unloaded while the program exits still finds it.
  static auto* s = new EnvironmentState;
  return *s;
}

}  // namespace

Vec3 EnvironmentLook::sunDirection() const {
  constexpr float kDeg = 3.14159265f / 180.0f;
  const float el = sunElevation * kDeg, az = sunAzimuth * kDeg;
  // The angles say where the sun stands, so the vector is negated to point away from it: elevation
  // 45 and azimuth 0 put the sun towards +Z and give about (0, -0.71, -0.71).
  return Vec3{-std::cos(el) * std::sin(az), -std::sin(el), -std::cos(el) * std::cos(az)};
}

void Environment::Choose(const std::string& name) { State().chosen = name; }

const std::string& Environment::chosen() { return State().chosen; }

const EnvironmentLook* Environment::Current() {
  auto& list = State().enabled;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const Environment* env = it->Get();
    if (!env || env->looks.empty()) continue;
    const std::string& name = State().chosen;
    // If this environment lacks the chosen name, its first look serves; environments enabled
    // earlier are not searched for it.
    auto look = std::find_if(env->looks.begin(), env->looks.end(),
                             [&](const EnvironmentLook& l) { return !name.empty() && l.name == name; });
    // The result points into looks, so it holds only until that vector changes or its environment
    // goes.
    return look != env->looks.end() ? &*look : &env->looks.front();
  }
  return nullptr;
}

void Environment::OnEnable() {
  // Takes out an earlier entry first, so the environment is listed once and moves to the end,
  // where Current starts.
  OnDisable();
  State().enabled.emplace_back(this);
}

void Environment::OnDisable() {
  const ObjectId id = GetInstanceID();
  // Also sweeps out references that no longer resolve.
  std::erase_if(State().enabled, [id](const Ref<Environment>& r) { return !r.Get() || r.Id() == id; });
}

void EnvironmentLook::Reflect(TypeBuilder<EnvironmentLook>& t) {
  t.Field("name", &EnvironmentLook::name)
      .Field("skyZenith", &EnvironmentLook::skyZenith)
      .Field("skyHorizon", &EnvironmentLook::skyHorizon)
      .Field("farGround", &EnvironmentLook::farGround)
      .Field("sunElevation", &EnvironmentLook::sunElevation, AboveAndUpTo(0.0f, 90.0f))
      .Field("sunAzimuth", &EnvironmentLook::sunAzimuth, InRange(-360.0f, 360.0f))
      .Field("sunColor", &EnvironmentLook::sunColor)
      .Field("sunIntensity", &EnvironmentLook::sunIntensity, InRange(0.0f, 4.0f))
      .Field("ambientSky", &EnvironmentLook::ambientSky)
      .Field("ambientGround", &EnvironmentLook::ambientGround)
      .Field("groundTint", &EnvironmentLook::groundTint)
      .Field("clouds", &EnvironmentLook::clouds, InRange(0.0f, 1.0f))
      .Field("fogStart", &EnvironmentLook::fogStart, InRange(0.0f, 100000.0f))
      .Field("fogEnd", &EnvironmentLook::fogEnd, AboveAndUpTo(0.0f, 100000.0f))
      .Field("shadowStrength", &EnvironmentLook::shadowStrength, InRange(0.0f, 1.0f));
}

void Environment::Reflect(TypeBuilder<Environment>& t) { t.Field("looks", &Environment::looks); }

}  // namespace eng
