// Runs a play-through script (one step per line) on a harness: waits, taps, swipes, keys,
// button presses and expectations, from a table of steps that layers extend
// (Automation::AddScriptStep). The first failing step stops the run with its line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/testing/Harness.h"

namespace eng {

struct ScriptResult {
  bool ok = true;
  int line = 0;          // line of the failing step
  std::string message;   // what was expected and what was found
};

struct ScriptOptions {
  /// Seconds by which every key press and release of the script may move, earlier or later:
  /// each by its own amount drawn from the harness' seed, so a script that plays by keys is
  /// shown to pass with a person's timing rather than on one exact frame. 0: keys act on
  /// the frame of their step.
  float keyJitter = 0;
  /// Seconds from the moment a `wait until` condition holds to the script's next step: the
  /// keys that follow act as late as a person who sees it reacts (and are moved by the jitter
  /// from there).
  float reactionSeconds = 0.2f;
};

class ScriptRunner {
 public:
  /// Largest script file read; real ones are a few KB.
  static constexpr size_t kMaxScriptBytes = 1u << 20;
  /// Longest single wait (one hour of game time) and most frames in one step.
  static constexpr float kMaxWaitSeconds = 3600.0f;
  static constexpr int kMaxFrames = 216000;
  /// Largest key jitter and reaction time.
  static constexpr float kMaxKeyJitter = 2.0f;
  static constexpr float kMaxReactionSeconds = 2.0f;
  /// Time limit of a `wait until` without `max SECONDS`.
  static constexpr float kDefaultUntilSeconds = 60.0f;

  explicit ScriptRunner(Harness& harness, ScriptOptions options = {}) : h_(harness), options_(options) {}

  /// Runs script text; `label` names it in messages. Text without any step fails.
  ScriptResult Run(const std::string& text, const std::string& label = "script");
  /// Runs a script file: a regular file of at most kMaxScriptBytes, else a failure.
  ScriptResult RunFile(const std::string& path);

  /// The value of `Type.field[.sub...]` or `@OBJECT:Type.field[.sub...]` as JSON.
  static std::optional<Json> ReadValue(const std::string& ref, std::string& error);
  /// The object named by `@path`, `@name` or `@Type.field[i]` (without the '@').
  static GameObject* ResolveObject(const std::string& ref, std::string& error);

  /// "command usage" of each of the runner's own steps, in the order of the manual.
  static std::vector<std::string> StepUsages();

 private:
  Harness& h_;
  ScriptOptions options_;
};

/// Splits a script line into words; "quoted text" is one word (quotes removed, \" kept).
std::vector<std::string> SplitScriptLine(const std::string& line, std::string& error);

}  // namespace eng
