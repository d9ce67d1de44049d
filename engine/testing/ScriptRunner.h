// Runs a play-through script (one step per line) on a harness: waits, taps, swipes, keys,
// button presses and expectations. The first failing step stops the run with its line.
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

class ScriptRunner {
 public:
  /// Largest script file read; real ones are a few KB.
  static constexpr size_t kMaxScriptBytes = 1u << 20;
  /// Longest single wait (one hour of game time) and most frames in one step.
  static constexpr float kMaxWaitSeconds = 3600.0f;
  static constexpr int kMaxFrames = 216000;

  explicit ScriptRunner(Harness& harness) : h_(harness) {}

  /// Runs script text; `label` names it in messages. Text without any step fails.
  ScriptResult Run(const std::string& text, const std::string& label = "script");
  /// Runs a script file: a regular file of at most kMaxScriptBytes, else a failure.
  ScriptResult RunFile(const std::string& path);

  /// The value of `Type.field[.sub...]` or `@OBJECT:Type.field[.sub...]` as JSON.
  static std::optional<Json> ReadValue(const std::string& ref, std::string& error);
  /// The object named by `@path`, `@name` or `@Type.field[i]` (without the '@').
  static GameObject* ResolveObject(const std::string& ref, std::string& error);

 private:
  bool Step(const std::vector<std::string>& words, const std::string& line, std::string& error);
  std::optional<Vec2> PointOf(const std::string& ref, std::string& error);
  Harness& h_;
};

/// Splits a script line into words; "quoted text" is one word (quotes removed, \" kept).
std::vector<std::string> SplitScriptLine(const std::string& line, std::string& error);

}  // namespace eng
