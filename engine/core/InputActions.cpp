/*
 * Turns the keys, gamepad controls and on-screen holds bound to a named action into one value per
 * frame, with held, down and up flags. The hook added by RegisterInputStreams runs Latch after
 * input; Latch evaluates each binding in the shared table, and the getters read the stored result.
 * SetHeld and ReleaseAll write to a separate map that Latch consults, so their effect shows at the
 * next Latch. The state has no lock of its own.
 */
#include "engine/core/InputActions.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Pointer.h"

namespace eng {
namespace {

struct ActionState {
  InputBinding binding;
  float value = 0;
  bool held = false, down = false, up = false;
};

struct Actions {
  std::map<std::string, ActionState> table;
  // Kept apart from the table, so a hold survives ResetBindings and may exist for an action that
  // is not bound yet.
  std::map<std::string, std::map<long long, float>> heldValues;  // action -> source -> value
};

Actions& A() {
  static Actions a;
  return a;
}

InputBinding Keys(std::vector<std::string> negative, std::vector<std::string> positive, bool bipolar) {
  InputBinding b;
  b.negativeKeys = std::move(negative);
  b.positiveKeys = std::move(positive);
  b.bipolar = bipolar;
  return b;
}

std::map<std::string, InputBinding> Defaults() {
  using GA = GamepadAxis;
  using GB = GamepadButton;
  std::map<std::string, InputBinding> d;
  InputBinding steer = Keys({"Left", "A"}, {"Right", "D"}, true);
  steer.axes = {{GA::LeftX, 1}};
  steer.negativeButtons = {GB::DpadLeft};
  steer.positiveButtons = {GB::DpadRight};
  d[actions::kSteer] = steer;
  InputBinding throttle = Keys({}, {"Up", "W"}, false);
  // LeftY also drives brake with scale -1. One-sided actions skip negative readings, so the stick
  // at +1 gives throttle 1 and brake 0, and at -1 the reverse.
  throttle.axes = {{GA::RightTrigger, 1}, {GA::LeftY, 1}};
  throttle.positiveButtons = {GB::DpadUp};
  d[actions::kThrottle] = throttle;
  InputBinding brake = Keys({}, {"Down", "S"}, false);
  brake.axes = {{GA::LeftTrigger, 1}, {GA::LeftY, -1}};
  brake.positiveButtons = {GB::DpadDown};
  d[actions::kBrake] = brake;
  InputBinding handbrake = Keys({}, {"Space"}, false);
  handbrake.positiveButtons = {GB::X};
  d[actions::kHandbrake] = handbrake;
  InputBinding back = Keys({}, {"Escape"}, false);
  back.positiveButtons = {GB::B};
  d[actions::kBack] = back;
  // Flight: pulling the stick (or the key towards you) lifts the nose.
  InputBinding pitch = Keys({"Up", "W"}, {"Down", "S"}, true);
  pitch.axes = {{GA::LeftY, -1}};
  d[actions::kPitch] = pitch;
  InputBinding roll = Keys({"Left", "A"}, {"Right", "D"}, true);
  roll.axes = {{GA::LeftX, 1}};
  d[actions::kRoll] = roll;
  InputBinding yaw = Keys({"Q"}, {"E"}, true);
  yaw.axes = {{GA::RightX, 1}};
  yaw.negativeButtons = {GB::LeftShoulder};
  yaw.positiveButtons = {GB::RightShoulder};
  d[actions::kYaw] = yaw;
  InputBinding thrust = Keys({"Left Ctrl"}, {"Left Shift"}, true);
  // With both triggers fully pressed the magnitudes tie and the axis listed first is kept, giving
  // +1.
  thrust.axes = {{GA::RightTrigger, 1}, {GA::LeftTrigger, -1}};
  d[actions::kThrust] = thrust;
  InputBinding jump = Keys({}, {"Space"}, false);
  jump.positiveButtons = {GB::A};
  d[actions::kJump] = jump;
  InputBinding run = Keys({}, {"Left Shift"}, false);
  run.positiveButtons = {GB::RightShoulder};
  d[actions::kRun] = run;
  return d;
}

/// Keeps the value whose magnitude is larger.
void Strongest(float& best, float v) {
  // The comparison is strict, so on a tie the earlier source stays.
  if (std::fabs(v) > std::fabs(best)) best = v;
}

float Evaluate(const std::string& name, const InputBinding& b) {
  float best = 0;
  // Positive keys come first, so holding Left and Right together steers +1 rather than cancelling
  // out.
  for (const auto& k : b.positiveKeys)
    if (Input::GetKey(k)) Strongest(best, 1.0f);
  for (const auto& k : b.negativeKeys)
    if (Input::GetKey(k)) Strongest(best, -1.0f);
  for (GamepadButton g : b.positiveButtons)
    if (Input::GetControllerButton(static_cast<int>(g))) Strongest(best, 1.0f);
  for (GamepadButton g : b.negativeButtons)
    if (Input::GetControllerButton(static_cast<int>(g))) Strongest(best, -1.0f);
  // The upper limit keeps the divisor below at 0.05 or more, even for a dead zone of 1.
  float dead = std::clamp(b.deadZone, 0.0f, 0.95f);
  for (const auto& a : b.axes) {
    float v = Input::GetAxis(static_cast<int>(a.axis)) * a.scale;
    float m = std::fabs(v);
    // Tested after scaling, so an axis with scale -1 contributes when its raw reading is negative.
    if (!b.bipolar && v < 0) continue;
    if (m <= dead) continue;
    // Rescaling makes the value start from 0 at the edge of the dead zone instead of jumping. With
    // a dead zone of 0.15, a reading of 0.575 gives 0.425 / 0.85 = 0.5, just enough to count as
    // held.
    Strongest(best, std::copysign(std::min(1.0f, (m - dead) / (1.0f - dead)), v));
  }
  if (auto it = A().heldValues.find(name); it != A().heldValues.end())
    for (auto& [source, v] : it->second) Strongest(best, v);
  return b.bipolar ? std::clamp(best, -1.0f, 1.0f) : std::clamp(best, 0.0f, 1.0f);
}

// Looks up without inserting, so asking for an unknown action does not add it to Names().
const ActionState* Find(const std::string& action) {
  auto it = A().table.find(action);
  return it == A().table.end() ? nullptr : &it->second;
}

}  // namespace

float InputActions::GetAxis(const std::string& action) {
  const ActionState* s = Find(action);
  return s ? s->value : 0.0f;
}
bool InputActions::Get(const std::string& action) {
  const ActionState* s = Find(action);
  return s && s->held;
}
bool InputActions::GetDown(const std::string& action) {
  const ActionState* s = Find(action);
  return s && s->down;
}
bool InputActions::GetUp(const std::string& action) {
  const ActionState* s = Find(action);
  return s && s->up;
}

// Only the binding is replaced. The latched value and flags stay until the next Latch, so
// rebinding an action that remains held raises no new down edge.
void InputActions::Bind(const std::string& action, InputBinding binding) { A().table[action].binding = std::move(binding); }

// The pointer refers into the table: Bind on the same action changes what it points to, and
// ResetBindings leaves it dangling.
const InputBinding* InputActions::BindingOf(const std::string& action) {
  const ActionState* s = Find(action);
  return s ? &s->binding : nullptr;
}

std::vector<std::string> InputActions::Names() {
  std::vector<std::string> names;
  for (auto& [name, s] : A().table) names.push_back(name);
  return names;
}

void InputActions::ResetBindings() {
  // This drops the latched flags too, so an action still held across a reset reports down again at
  // the next Latch.
  A().table.clear();
  for (auto& [name, b] : Defaults()) A().table[name].binding = std::move(b);
}

void InputActions::SetHeld(const std::string& action, long long source, float value) {
  auto& sources = A().heldValues[action];
  if (value == 0.0f) sources.erase(source);
  else sources[source] = value;
}

void InputActions::ReleaseAll(long long source) {
  for (auto& [action, sources] : A().heldValues) sources.erase(source);
}

void InputActions::Latch() {
  for (auto& [name, s] : A().table) {
    bool was = s.held;
    s.value = Evaluate(name, s.binding);
    // The sign is ignored: steering that flips from -1 to +1 between two frames stays held, with
    // neither edge.
    s.held = std::fabs(s.value) >= 0.5f;
    s.down = s.held && !was;
    s.up = !s.held && was;
  }
}

void RegisterInputStreams() {
  EngineModules::Register("input-streams", [](Engine& engine) {
    // Every engine starts from the default bindings with nothing held on screen.
    InputActions::ResetBindings();
    A().heldValues.clear();
    engine.AddHook(FramePhase::AfterInput, [] {
      // Without focus nothing stays held, on-screen controls included.
      if (!Engine::Instance().input().focused) A().heldValues.clear();
      InputActions::Latch();
      detail::LatchPointer();
    });
  });
}

}  // namespace eng
