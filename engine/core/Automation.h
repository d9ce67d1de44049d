// What scripted runs need from the engine layers: where an object is on screen, which
// button calls a method, the text an element shows, and a screenshot. Layers register
// providers once per process in their registration call (UI before the 3D camera, by
// priority); the script runner asks them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

class Automation {
 public:
  using PointProvider = std::function<std::optional<Vec2>(GameObject&)>;
  using BindingFinder = std::function<std::optional<Vec2>(const std::string& type, const std::string& method)>;
  using TextReader = std::function<std::optional<std::string>(GameObject&)>;
  using Screenshotter = std::function<bool(const std::string& path, std::string& error)>;

  /// Lower priority numbers are asked first.
  static void AddScreenPointProvider(int priority, PointProvider provider);
  static std::optional<Vec2> ScreenPointOf(GameObject& object);
  static void AddBindingFinder(BindingFinder finder);
  static std::optional<Vec2> FindBinding(const std::string& type, const std::string& method);
  static void AddTextReader(TextReader reader);
  static std::optional<std::string> TextOf(GameObject& object);
  static void SetScreenshotter(Screenshotter shot);
  static bool Screenshot(const std::string& path, std::string& error);
};

}  // namespace eng
