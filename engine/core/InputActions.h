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
}  // namespace actions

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
  /// Back to the default bindings (every engine starts with them).
  static void ResetBindings();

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
