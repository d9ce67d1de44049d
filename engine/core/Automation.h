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
};

}  // namespace eng
