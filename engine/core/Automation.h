// What scripted runs need from the engine layers: where an object is on screen, which
// button calls a method, the text an element shows, and a screenshot. Layers register
// providers once per process in their registration call (UI before the 3D camera, by
// priority); the script runner asks them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

class Automation {
 public:
  using PointProvider = std::function<std::optional<Vec2>(GameObject&)>;
  /// `argument` (when not null) must match the bound call's argument as well.
  using BindingFinder = std::function<std::optional<Vec2>(const std::string& type, const std::string& method,
                                                          const std::string* argument)>;
  using TextReader = std::function<std::optional<std::string>(GameObject&)>;
  using Screenshotter = std::function<bool(const std::string& path, std::string& error)>;

  /// What a script step registered by a layer may use of the running script.
  struct StepContext {
    /// Runs `frames` frames of the run's clock.
    std::function<void(int frames)> stepFrames;
    /// The object named by `@REF` (given without the '@'), or null with `error` set.
    std::function<GameObject*(const std::string& ref, std::string& error)> resolveObject;
  };
  /// A script step: gets the words of its line (the command first); false with `error` set
  /// fails the script at that line.
  using StepHandler = std::function<bool(const std::vector<std::string>& words, const StepContext& context,
                                         std::string& error)>;

  /// Lower priority numbers are asked first.
  static void AddScreenPointProvider(int priority, PointProvider provider);
  static std::optional<Vec2> ScreenPointOf(GameObject& object);
  static void AddBindingFinder(BindingFinder finder);
  static std::optional<Vec2> FindBinding(const std::string& type, const std::string& method,
                                         const std::string* argument = nullptr);
  static void AddTextReader(TextReader reader);
  static std::optional<std::string> TextOf(GameObject& object);
  static void SetScreenshotter(Screenshotter shot);
  static bool Screenshot(const std::string& path, std::string& error);

  /// Layers add script steps of their own (the vehicle kits' "autopilot"); the script runner
  /// asks for them when a command is none of its own. `usage` is shown in errors and lists.
  static void AddScriptStep(const std::string& command, const std::string& usage, StepHandler handler);
  /// The handler of a registered step, or null.
  static const StepHandler* FindScriptStep(const std::string& command);
  /// "command usage" of every registered step, sorted.
  static std::vector<std::string> ScriptStepUsages();

  /// What a script's `wait until` watches of a subject: where it is, which way it faces and
  /// how fast it goes along that way (negative backwards).
  struct WatchedState {
    Vec3 position;
    Vec3 forward{0, 0, 1};
    float speed = 0;
  };
  /// The subject's state now, or none while there is no such thing (the wait goes on).
  using SubjectReader = std::function<std::optional<WatchedState>()>;
  /// Layers name the things a script may wait on (the vehicle kits add "player": the vehicle
  /// the player drives now).
  static void AddScriptSubject(const std::string& name, SubjectReader reader);
  /// The reader of a registered subject, or null.
  static const SubjectReader* FindScriptSubject(const std::string& name);
  /// The registered subjects' names, sorted.
  static std::vector<std::string> ScriptSubjects();
};

}  // namespace eng
