// Named input actions and axes ("steer", "throttle", "brake", "back", ...): each is bound to
// keys, gamepad axes and buttons, and to on-screen buttons (held values set by UI objects or
// scripts), so game code reads what the player asks for, not which device asked.
#pragma once

#include <string>
#include <vector>

namespace eng {

/// The action names the engine binds by default. Other layers may bind more.
namespace actions {
inline constexpr const char* kSteer = "steer";          // -1 left .. +1 right
inline constexpr const char* kThrottle = "throttle";    // 0..1 drive forward
inline constexpr const char* kBrake = "brake";          // 0..1 brake, reverse once stopped
inline constexpr const char* kHandbrake = "handbrake";  // 0..1
inline constexpr const char* kBack = "back";            // the back key (Escape, the phone's back)
inline constexpr const char* kPitch = "pitch";          // -1 nose down .. +1 nose up
inline constexpr const char* kRoll = "roll";            // -1 left wing down .. +1 right wing down
inline constexpr const char* kYaw = "yaw";              // -1 nose left .. +1 nose right
inline constexpr const char* kThrust = "thrust";        // -1 less .. +1 more engine power
inline constexpr const char* kJump = "jump";            // 0..1
inline constexpr const char* kRun = "run";              // 0..1
inline constexpr const char* kPause = "pause";          // 0..1 pause and resume a level
inline constexpr const char* kSwitchVehicle = "switch-vehicle";  // 0..1 take the next vehicle
}  // namespace actions

/// Which vehicles a control is used in, as bits: a key shared by two controls is a conflict
/// only when one vehicle reads both.
namespace vehicles {
inline constexpr unsigned kCar = 1;     // cars, motorbikes, trucks
inline constexpr unsigned kAnimal = 2;  // the animal on foot
inline constexpr unsigned kPlane = 4;   // the aeroplane
inline constexpr unsigned kAll = kCar | kAnimal | kPlane;
}  // namespace vehicles

/// The device the player last used: prompts name its keys or buttons, and the on-screen
/// driving buttons show only for the pointer (touch or mouse).
enum class InputDevice { Pointer, Keyboard, Controller };

/// Gamepad buttons by index, as Input::GetControllerButton reads them.
enum class GamepadButton {
  A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight
};

/// Gamepad axes by index, as Input::GetAxis reads them (sticks -1..1 with +Y up, triggers 0..1).
enum class GamepadAxis { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

/// What drives one action. Every source gives a value; the one of largest magnitude wins, so
/// a key and a stick held together do not add up.
struct InputBinding {
  struct Axis {
    GamepadAxis axis = GamepadAxis::LeftX;
    float scale = 1.0f;  // -1 turns the stick's direction round
  };
  std::vector<std::string> positiveKeys;  // key names as Input::GetKey takes them
  std::vector<std::string> negativeKeys;
  std::vector<Axis> axes;
  std::vector<GamepadButton> positiveButtons;
  std::vector<GamepadButton> negativeButtons;
  /// False: the action runs 0..1 and negative values of its sources are dropped.
  bool bipolar = true;
  /// Stick values closer to zero than this count as zero; the rest is rescaled to 0..1.
  float deadZone = 0.15f;
};

/// One line of the controls list: one side of an action ("Steer left" is the negative side
/// of "steer"), the line a player rebinds.
struct ControlEntry {
  std::string action;
  int side = 1;  // +1 the positive keys and buttons, -1 the negative ones
  std::string label;
  unsigned vehicles = vehicles::kAll;
};

class InputActions {
 public:
  /// The action's value this frame: -1..1, or 0..1 for one-sided actions; 0 when unbound.
  static float GetAxis(const std::string& action);
  /// Held: the value's magnitude is at least one half.
  static bool Get(const std::string& action);
  /// Became held / stopped being held this frame.
  static bool GetDown(const std::string& action);
  static bool GetUp(const std::string& action);

  /// Binds (or rebinds) an action; takes effect from the next frame.
  static void Bind(const std::string& action, InputBinding binding);
  static const InputBinding* BindingOf(const std::string& action);
  /// Every bound action name, sorted.
  static std::vector<std::string> Names();
  /// Back to the default bindings (in memory only; the file is left as it is).
  static void ResetBindings();

  // The player's controls: the list of rebindable lines, kept in the data folder.

  /// Every line of the controls list, in the order the controls screen shows them.
  static const std::vector<ControlEntry>& Controls();
  static const ControlEntry* Control(const std::string& action, int side);
  static std::vector<std::string> KeysOf(const std::string& action, int side);
  static std::vector<GamepadButton> ButtonsOf(const std::string& action, int side);
  /// The key (a name IsKeyName knows) or button becomes the only one of that line; the other
  /// lines keep theirs (a clash is shown by Conflicts, not undone). Saved at the frame's end.
  /// False, changing nothing, for a line not in Controls() or an unknown key name.
  static bool RebindKey(const std::string& action, int side, const std::string& key);
  static bool RebindButton(const std::string& action, int side, GamepadButton button);
  /// Every line back to its default keys and buttons, saved.
  static void RestoreDefaults();
  /// The other lines a vehicle reads together with this one that share one of its keys or
  /// buttons, in the list's order.
  static std::vector<const ControlEntry*> Conflicts(const std::string& action, int side);

  /// "bindings.json" in the data folder.
  static std::string BindingsPath();
  /// Reads the player's bindings over the defaults (the engine does it when it starts). A
  /// missing file keeps the defaults quietly (bindingsFileMissing() tells); a damaged file or
  /// entry keeps the defaults for what it cannot use, with a warning naming it; entries that
  /// are good are kept. False when anything in the file was refused.
  static bool LoadBindings();
  static bool bindingsFileMissing();

  // Names for people.

  /// "A", "B", "Start", "D-pad left", "Left bumper", ...
  static const char* ButtonLabel(GamepadButton button);
  /// The names used in the bindings file: "A", "DpadLeft", "LeftShoulder", ...
  static const char* ButtonName(GamepadButton button);
  static bool ParseButton(const std::string& name, GamepadButton& out);
  /// What to press for a line on `device`: its keys ("Left / A") or its buttons, the stick
  /// or trigger when it has no button ("Left stick"); "-" when nothing is bound.
  static std::string Label(const std::string& action, int side, InputDevice device);
  /// Label for the device the player last used (keys when it was the pointer).
  static std::string Prompt(const std::string& action, int side);
  static InputDevice lastDevice();
  /// Tests and the platform's start may say which device is in use (--platform android:
  /// the pointer).
  static void SetLastDevice(InputDevice device);

  /// The key that went down this frame (the first in KeyNames' order) or empty; the button
  /// that went down, or false. For capturing a new binding.
  static std::string KeyPressedThisFrame();
  static bool ButtonPressedThisFrame(GamepadButton& out);

  /// On-screen buttons and scripts hold a value for an action until they set it back to 0.
  /// `source` keeps holders apart (a button's instance id): one letting go does not release
  /// another that still holds. Taken into account from the next frame.
  static void SetHeld(const std::string& action, long long source, float value);
  /// Lets go of everything `source` holds (a button being hidden or destroyed).
  static void ReleaseAll(long long source);

  /// Latches every action from the input state of this frame. The engine calls it once per
  /// frame, right after input; tests need not.
  static void Latch();
};

/// Registers the frame hook that latches actions and the pointer stream; called by
/// RegisterEngineTypes.
void RegisterInputStreams();

}  // namespace eng
