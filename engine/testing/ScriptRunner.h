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
  explicit ScriptRunner(Harness& harness) : h_(harness) {}

  /// Runs script text; `label` names it in messages.
  ScriptResult Run(const std::string& text, const std::string& label = "script");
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
