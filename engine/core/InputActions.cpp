/*
 * Turns keys, controller buttons, sticks and on-screen controls into named actions with one value
 * and press and release edges. A hook run each frame evaluates every binding against that frame's
 * input, and the getters then just read what was latched. The same table of bindings is edited by
 * the rebinding calls, checked for conflicts, and saved to and loaded from a JSON file. Rebinding
 * accepts only keys and buttons that the loader accepts too. Everything shares one static state
 * without a lock, which each new engine resets by loading the bindings again.
 */
#include "engine/core/InputActions.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/File.h"
#include "engine/core/KeyNames.h"
#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/core/Reflection.h"

namespace eng {
namespace {

struct ActionState {
  InputBinding binding;
  float value = 0;
  bool held = false, down = false, up = false;
};

struct Actions {
  std::map<std::string, ActionState> table;
  std::map<std::string, std::map<long long, float>> heldValues;  // action -> source -> value
  InputDevice lastDevice = InputDevice::Pointer;
  bool fileMissing = true;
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

// Built anew on each call, so callers may move the bindings out. Space drives handbrake and jump
// alike: each action is evaluated on its own, whatever vehicle is in use.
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
  // The left stick serves two one-sided actions with opposite scales: pushed up to 0.8 it feeds
  // the throttle, while the brake gets -0.8, which Evaluate skips.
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
  thrust.axes = {{GA::RightTrigger, 1}, {GA::LeftTrigger, -1}};
  d[actions::kThrust] = thrust;
  InputBinding jump = Keys({}, {"Space"}, false);
  jump.positiveButtons = {GB::A};
  d[actions::kJump] = jump;
  InputBinding run = Keys({}, {"Left Shift"}, false);
  run.positiveButtons = {GB::RightShoulder};
  d[actions::kRun] = run;
  InputBinding pause = Keys({}, {"Escape"}, false);
  pause.positiveButtons = {GB::Start};
  d[actions::kPause] = pause;
  InputBinding next = Keys({}, {"Tab"}, false);
  next.positiveButtons = {GB::Y};
  d[actions::kSwitchVehicle] = next;
  return d;
}

/// Keeps the value whose magnitude is larger.
void Strongest(float& best, float v) {
  if (std::fabs(v) > std::fabs(best)) best = v;
}

float Evaluate(const std::string& name, const InputBinding& b) {
  // Sources are not added up; the strongest wins. Positive keys are read first and a tie changes
  // nothing, so Left and Right held together give +1 for steering.
  float best = 0;
  for (const auto& k : b.positiveKeys)
    if (Input::GetKey(k)) Strongest(best, 1.0f);
  for (const auto& k : b.negativeKeys)
    if (Input::GetKey(k)) Strongest(best, -1.0f);
  for (GamepadButton g : b.positiveButtons)
    if (Input::GetControllerButton(static_cast<int>(g))) Strongest(best, 1.0f);
  for (GamepadButton g : b.negativeButtons)
    if (Input::GetControllerButton(static_cast<int>(g))) Strongest(best, -1.0f);
  // Capped at 0.95 so that 1 - dead stays at about 0.05 or more and the division below cannot be
  // by zero.
  float dead = std::clamp(b.deadZone, 0.0f, 0.95f);
  for (const auto& a : b.axes) {
    float v = Input::GetAxis(static_cast<int>(a.axis)) * a.scale;
    float m = std::fabs(v);
    // A one-sided action drops the far half of a stick here; otherwise its magnitude could win
    // over a half-pressed trigger and then be clamped to 0.
    if (!b.bipolar && v < 0) continue;
    if (m <= dead) continue;
    // Rescales what lies beyond the dead zone to start from 0, so the value does not jump at its
    // edge: with a dead zone of 0.2, -0.6 becomes -(0.6 - 0.2) / 0.8 = -0.5.
    Strongest(best, std::copysign(std::min(1.0f, (m - dead) / (1.0f - dead)), v));
  }
  if (auto it = A().heldValues.find(name); it != A().heldValues.end())
    for (auto& [source, v] : it->second) Strongest(best, v);
  // SetHeld stores values as they come; this clamp brings a 3 down to 1, and a negative result to
  // 0 for a one-sided action.
  return b.bipolar ? std::clamp(best, -1.0f, 1.0f) : std::clamp(best, 0.0f, 1.0f);
}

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

void InputActions::Bind(const std::string& action, InputBinding binding) { A().table[action].binding = std::move(binding); }

// The pointer goes into the table and stays valid until ResetBindings clears it. An unknown action
// gives null.
const InputBinding* InputActions::BindingOf(const std::string& action) {
  const ActionState* s = Find(action);
  return s ? &s->binding : nullptr;
}

std::vector<std::string> InputActions::Names() {
  std::vector<std::string> names;
  for (auto& [name, s] : A().table) names.push_back(name);
  return names;
}

// Clears the whole table: latched values and actions added by Bind go too, so an action still held
// gives a new press edge at the next Latch.
void InputActions::ResetBindings() {
  A().table.clear();
  for (auto& [name, b] : Defaults()) A().table[name].binding = std::move(b);
}

// Each source holds its own value, so when two sources hold an action and one lets go, the action
// stays held. Zero means release and removes the entry.
void InputActions::SetHeld(const std::string& action, long long source, float value) {
  auto& sources = A().heldValues[action];
  if (value == 0.0f) sources.erase(source);
  else sources[source] = value;
}

void InputActions::ReleaseAll(long long source) {
  for (auto& [action, sources] : A().heldValues) sources.erase(source);
}

// Meant to run once per frame, after the frame's input is in: a second call on the same input
// would compare the state with itself and wipe the edges.
void InputActions::Latch() {
  for (auto& [name, s] : A().table) {
    bool was = s.held;
    s.value = Evaluate(name, s.binding);
    // The threshold is on the magnitude, with 0.5 included. Since the sign does not count,
    // steering that flips from -1 to 1 between two frames stays held and gives no edge.
    s.held = std::fabs(s.value) >= 0.5f;
    s.down = s.held && !was;
    s.up = !s.held && was;
  }
}


// ---- The player's controls ---------------------------------------------------------------

namespace {

struct ButtonNames {
  GamepadButton button;
  const char* name;   // in the bindings file
  const char* label;  // for people
};
// When several buttons go down at once, ButtonPressedThisFrame reports the first one in this
// order. A renamed entry would be refused when an existing bindings file is loaded.
constexpr ButtonNames kButtons[] = {
    {GamepadButton::A, "A", "A"},
    {GamepadButton::B, "B", "B"},
    {GamepadButton::X, "X", "X"},
    {GamepadButton::Y, "Y", "Y"},
    {GamepadButton::Back, "Back", "Back"},
    {GamepadButton::Guide, "Guide", "Guide"},
    {GamepadButton::Start, "Start", "Start"},
    {GamepadButton::LeftStick, "LeftStick", "Left stick press"},
    {GamepadButton::RightStick, "RightStick", "Right stick press"},
    {GamepadButton::LeftShoulder, "LeftShoulder", "Left bumper"},
    {GamepadButton::RightShoulder, "RightShoulder", "Right bumper"},
    {GamepadButton::DpadUp, "DpadUp", "D-pad up"},
    {GamepadButton::DpadDown, "DpadDown", "D-pad down"},
    {GamepadButton::DpadLeft, "DpadLeft", "D-pad left"},
    {GamepadButton::DpadRight, "DpadRight", "D-pad right"},
};

// Steering has scale 1, so its left side (-1) gives "Left stick left". Pitch has scale -1, so its
// positive side, nose up, gives "Left stick down".
const char* AxisLabel(const InputBinding::Axis& a, int side, bool bipolar) {
  // The side of the stick that moves this line's way.
  const bool positive = (a.scale >= 0) == (side > 0) || !bipolar;
  switch (a.axis) {
    case GamepadAxis::LeftX: return positive ? "Left stick right" : "Left stick left";
    case GamepadAxis::LeftY: return positive ? "Left stick up" : "Left stick down";
    case GamepadAxis::RightX: return positive ? "Right stick right" : "Right stick left";
    case GamepadAxis::RightY: return positive ? "Right stick up" : "Right stick down";
    case GamepadAxis::LeftTrigger: return "Left trigger";
    case GamepadAxis::RightTrigger: return "Right trigger";
  }
  return "stick";
}

// The lines a player can rebind, one for each side of a bipolar action. Control() and Conflicts()
// hand out pointers into this static list, so it must not change once built. An action missing
// here, such as kBack, cannot be rebound and is not saved.
const std::vector<ControlEntry>& ControlList() {
  namespace v = vehicles;
  static const std::vector<ControlEntry> list = {
      {actions::kSteer, -1, "Steer left", v::kCar | v::kAnimal},
      {actions::kSteer, 1, "Steer right", v::kCar | v::kAnimal},
      {actions::kThrottle, 1, "Accelerate / walk", v::kCar | v::kAnimal},
      {actions::kBrake, 1, "Brake / reverse", v::kCar | v::kAnimal},
      {actions::kHandbrake, 1, "Handbrake", v::kCar},
      {actions::kRun, 1, "Run", v::kAnimal},
      {actions::kJump, 1, "Jump", v::kAnimal},
      {actions::kThrust, 1, "Engine power up", v::kPlane},
      {actions::kThrust, -1, "Engine power down", v::kPlane},
      {actions::kPitch, 1, "Nose up", v::kPlane},
      {actions::kPitch, -1, "Nose down", v::kPlane},
      {actions::kRoll, -1, "Roll left", v::kPlane},
      {actions::kRoll, 1, "Roll right", v::kPlane},
      {actions::kYaw, -1, "Turn left", v::kPlane},
      {actions::kYaw, 1, "Turn right", v::kPlane},
      {actions::kPause, 1, "Pause", v::kAll},
      {actions::kSwitchVehicle, 1, "Next vehicle", v::kAll},
  };
  return list;
}

std::vector<std::string>* KeysSide(InputBinding& b, int side) { return side > 0 ? &b.positiveKeys : &b.negativeKeys; }
std::vector<GamepadButton>* ButtonsSide(InputBinding& b, int side) {
  return side > 0 ? &b.positiveButtons : &b.negativeButtons;
}

// Null unless action and side form a line of the list, so the negative side of a one-sided action
// is refused.
InputBinding* Editable(const std::string& action, int side) {
  if (!InputActions::Control(action, side)) return nullptr;
  auto it = A().table.find(action);
  return it == A().table.end() ? nullptr : &it->second.binding;
}

Json SideJson(const InputBinding& b, int side) {
  Json keys = Json::array(), buttons = Json::array();
  for (const auto& k : side > 0 ? b.positiveKeys : b.negativeKeys) keys.push_back(k);
  for (GamepadButton g : side > 0 ? b.positiveButtons : b.negativeButtons) buttons.push_back(InputActions::ButtonName(g));
  return Json{{"keys", keys}, {"buttons", buttons}};
}

void SaveBindings() {
  const std::string path = InputActions::BindingsPath();
  if (Application::persistentDataPath().empty()) return;
  // The first callback captures nothing and reads the table when the writer calls it, so it writes
  // the bindings of that moment. The error callback holds its own copy of the path and needs none
  // of this function's locals.
  BackgroundWriter::Request(
      path,
      [] {
        // One entry per line of the controls list, keyed "action" or "action-" for the
        // negative side: readable and editable by hand.
        Json j = Json::object();
        j["version"] = 1;
        Json lines = Json::object();
        for (const ControlEntry& c : ControlList()) {
          const InputBinding* b = InputActions::BindingOf(c.action);
          if (b) lines[c.action + (c.side > 0 ? "+" : "-")] = SideJson(*b, c.side);
        }
        j["controls"] = lines;
        return std::optional<std::string>(j.dump(2) + "\n");
      },
      [path](const std::string& error) { Debug::LogError("Could not save the controls to " + path + ": " + error); });
  A().fileMissing = false;
}

constexpr size_t kMostPerLine = 8;  // keys or buttons on one line; more is not a file we wrote

/// One line's keys and buttons from the file, or an error saying what is wrong with it.
bool ReadSide(const Json& j, std::vector<std::string>& keys, std::vector<GamepadButton>& buttons, std::string& error) {
  // Each error return assigns the message and then, by the comma operator, returns false. Items
  // read before an error stay in the output lists, so the caller must drop them. Empty lists are
  // accepted and leave the side without keys or buttons.
  if (!j.is_object()) return error = "not an object", false;
  auto k = j.find("keys");
  auto b = j.find("buttons");
  if (k == j.end() || !k->is_array() || b == j.end() || !b->is_array()) return error = "needs \"keys\" and \"buttons\" lists", false;
  if (k->size() > kMostPerLine || b->size() > kMostPerLine) return error = "too many keys or buttons", false;
  for (const Json& e : *k) {
    if (!e.is_string() || !IsKeyName(e.get<std::string>()))
      return error = "unknown key " + (e.is_string() ? "\"" + e.get<std::string>() + "\"" : e.dump()), false;
    keys.push_back(e.get<std::string>());
  }
  for (const Json& e : *b) {
    GamepadButton g;
    if (!e.is_string() || !InputActions::ParseButton(e.get<std::string>(), g))
      return error = "unknown button " + (e.is_string() ? "\"" + e.get<std::string>() + "\"" : e.dump()), false;
    buttons.push_back(g);
  }
  return true;
}

}  // namespace

const std::vector<ControlEntry>& InputActions::Controls() { return ControlList(); }

const ControlEntry* InputActions::Control(const std::string& action, int side) {
  for (const ControlEntry& c : ControlList())
    if (c.action == action && c.side == side) return &c;
  return nullptr;
}

std::vector<std::string> InputActions::KeysOf(const std::string& action, int side) {
  const InputBinding* b = BindingOf(action);
  if (!b) return {};
  return side > 0 ? b->positiveKeys : b->negativeKeys;
}

std::vector<GamepadButton> InputActions::ButtonsOf(const std::string& action, int side) {
  const InputBinding* b = BindingOf(action);
  if (!b) return {};
  return side > 0 ? b->positiveButtons : b->negativeButtons;
}

// The new key replaces the side's whole list: after steering left is set to "Q", neither Left nor
// A steers left. Buttons, axes and the other side stay. A key used elsewhere is accepted;
// Conflicts reports it.
bool InputActions::RebindKey(const std::string& action, int side, const std::string& key) {
  InputBinding* b = Editable(action, side);
  if (!b || !IsKeyName(key)) return false;
  *KeysSide(*b, side) = {key};
  SaveBindings();
  return true;
}

bool InputActions::RebindButton(const std::string& action, int side, GamepadButton button) {
  InputBinding* b = Editable(action, side);
  // Just the buttons in kButtons have a name; another would be saved in a form that ParseButton
  // refuses on load.
  if (!b || !ButtonName(button)[0]) return false;
  *ButtonsSide(*b, side) = {button};
  SaveBindings();
  return true;
}

void InputActions::RestoreDefaults() {
  // Only the bindings change: what is held or latched this frame stays.
  for (auto& [name, b] : Defaults()) A().table[name].binding = std::move(b);
  SaveBindings();
}

// Lists the other lines that share a key or button with this one; sticks and triggers are not
// compared.
std::vector<const ControlEntry*> InputActions::Conflicts(const std::string& action, int side) {
  std::vector<const ControlEntry*> out;
  const ControlEntry* self = Control(action, side);
  if (!self) return out;
  auto keys = KeysOf(action, side);
  auto buttons = ButtonsOf(action, side);
  for (const ControlEntry& c : ControlList()) {
    // Lines with no vehicle in common cannot clash: handbrake (car) and jump (animal) both use
    // Space by default and are not reported.
    if (&c == self || !(c.vehicles & self->vehicles)) continue;
    bool clash = false;
    for (const auto& k : KeysOf(c.action, c.side)) clash |= std::find(keys.begin(), keys.end(), k) != keys.end();
    for (GamepadButton g : ButtonsOf(c.action, c.side))
      clash |= std::find(buttons.begin(), buttons.end(), g) != buttons.end();
    if (clash) out.push_back(&c);
  }
  return out;
}

std::string InputActions::BindingsPath() { return File::Join(Application::persistentDataPath(), "bindings.json"); }

bool InputActions::bindingsFileMissing() { return A().fileMissing; }

// True when the file was accepted in full or there is none, false when some or all of it was
// refused. The defaults are loaded first, so every early return leaves them in place.
bool InputActions::LoadBindings() {
  ResetBindings();
  A().fileMissing = false;
  if (Application::persistentDataPath().empty()) return A().fileMissing = true;
  const std::string path = BindingsPath();
  std::string error;
  ReadFailure failure = ReadFailure::None;
  auto text = File::ReadAllText(path, &error, 1u << 20, &failure);
  if (!text) {
    if (failure == ReadFailure::Missing) return A().fileMissing = true;
    Debug::LogWarning("Controls file " + path + " cannot be read (" + error + "): the default controls are used");
    return false;
  }
  Json j;
  try {
    j = Json::parse(*text);
  } catch (const std::exception& e) {
    Debug::LogWarning("Controls file " + path + " is damaged (" + e.what() + "): the default controls are used");
    return false;
  }
  auto lines = j.is_object() ? j.find("controls") : j.end();
  if (!j.is_object() || lines == j.end() || !lines->is_object()) {
    Debug::LogWarning("Controls file " + path + " has no \"controls\" object: the default controls are used");
    return false;
  }
  // From here faults count per line: a bad one keeps its defaults and turns the result to false,
  // while the others are still applied.
  bool good = true;
  for (const ControlEntry& c : ControlList()) {
    auto it = lines->find(c.action + (c.side > 0 ? "+" : "-"));
    if (it == lines->end()) continue;  // not in the file: the default
    std::vector<std::string> keys;
    std::vector<GamepadButton> buttons;
    if (!ReadSide(*it, keys, buttons, error)) {
      Debug::LogWarning("Controls file " + path + ": \"" + it.key() + "\" " + error + ": the default keys of " +
                        c.label + " are used");
      good = false;
      continue;
    }
    // Reached only when the whole line was valid, so keys never change without their buttons. The
    // file holds no axes, so those keep their defaults.
    InputBinding& b = A().table[c.action].binding;
    *KeysSide(b, c.side) = std::move(keys);
    *ButtonsSide(b, c.side) = std::move(buttons);
  }
  return good;
}

const char* InputActions::ButtonLabel(GamepadButton button) {
  for (const auto& b : kButtons)
    if (b.button == button) return b.label;
  return "";
}

const char* InputActions::ButtonName(GamepadButton button) {
  for (const auto& b : kButtons)
    if (b.button == button) return b.name;
  return "";
}

bool InputActions::ParseButton(const std::string& name, GamepadButton& out) {
  for (const auto& b : kButtons)
    if (name == b.name) return out = b.button, true;
  return false;
}

// With the defaults, steering left gives "Left / A" for the keyboard and "D-pad left" for the
// controller. Any device but Controller, Pointer included, gets the keys.
std::string InputActions::Label(const std::string& action, int side, InputDevice device) {
  const InputBinding* b = BindingOf(action);
  if (!b) return "-";
  std::string out;
  auto add = [&out](const std::string& s) { out += (out.empty() ? "" : " / ") + s; };
  if (device == InputDevice::Controller) {
    for (GamepadButton g : side > 0 ? b->positiveButtons : b->negativeButtons) add(ButtonLabel(g));
    // A stick or trigger is named only if no button is bound, and only the first that fits: engine
    // power down skips the right trigger and gives "Left trigger".
    if (out.empty())
      for (const auto& a : b->axes) {
        const bool triggers = a.axis == GamepadAxis::LeftTrigger || a.axis == GamepadAxis::RightTrigger;
        // A trigger drives one side only: the side its scale points to.
        if (triggers && (a.scale >= 0) != (side > 0)) continue;
        add(AxisLabel(a, side, b->bipolar));
        break;
      }
  } else {
    for (const auto& k : side > 0 ? b->positiveKeys : b->negativeKeys) add(k);
  }
  return out.empty() ? "-" : out;
}

std::string InputActions::Prompt(const std::string& action, int side) {
  return Label(action, side, A().lastDevice == InputDevice::Controller ? InputDevice::Controller : InputDevice::Keyboard);
}

InputDevice InputActions::lastDevice() { return A().lastDevice; }
void InputActions::SetLastDevice(InputDevice device) { A().lastDevice = device; }

// With several keys down at once the order of KeyNames() decides, not which was pressed first. A
// key outside that list is returned only if no listed one went down.
std::string InputActions::KeyPressedThisFrame() {
  if (!Engine::Exists()) return {};
  const auto& down = Engine::Instance().input().keysDown;
  for (const std::string& k : KeyNames())
    if (down.count(k)) return k;
  return down.empty() ? std::string() : *down.begin();
}

bool InputActions::ButtonPressedThisFrame(GamepadButton& out) {
  if (!Engine::Exists()) return false;
  const InputState& in = Engine::Instance().input();
  for (const auto& b : kButtons)
    if (in.buttonsDown[static_cast<int>(b.button)]) return out = b.button, true;
  return false;
}

namespace {
/// The device the player used this frame, if any.
void NoteDevice(const InputState& in) {
  bool pointer = in.down[0] || in.down[1] || in.down[2];
  for (const Touch& t : in.touches) pointer |= t.phase == TouchPhase::Began;
  bool controller = false;
  for (bool b : in.buttonsDown) controller |= b;
  // More than half way, so a slightly drifting stick does not take over. This is a level, not an
  // edge: a stick held over counts as controller use in each frame.
  for (float a : in.axes) controller |= std::fabs(a) > 0.5f;
  // One device per frame, keyboard before controller before pointer. With none used the last one
  // stays; mere mouse movement does not count.
  if (!in.keysDown.empty()) A().lastDevice = InputDevice::Keyboard;
  else if (controller) A().lastDevice = InputDevice::Controller;
  else if (pointer) A().lastDevice = InputDevice::Pointer;
}
}  // namespace

void RegisterInputStreams() {
  EngineModules::Register("input-streams", [](Engine& engine) {
    // Every engine starts from the player's bindings (the defaults where there are none)
    // with nothing held on screen.
    InputActions::LoadBindings();
    // This state is static and outlives an engine, so holds left by an earlier one would otherwise
    // press actions in the new one.
    A().heldValues.clear();
    // On-screen controls show until the player's first key or controller button.
    A().lastDevice = InputDevice::Pointer;
    engine.AddHook(FramePhase::AfterInput, [] {
      // Without focus nothing stays held, on-screen controls included.
      if (!Engine::Instance().input().focused) A().heldValues.clear();
      // Comes after the clearing above, so that an action held on screen gives its release edge in
      // the same frame that focus goes.
      InputActions::Latch();
      NoteDevice(Engine::Instance().input());
      detail::LatchPointer();
    });
  });
}

}  // namespace eng
