// Reads scene and prefab files (JSON under assets/scenes and assets/prefabs) into objects.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Reflection.h"

namespace eng {

class Scene;
class GameObject;

class SceneLoader {
 public:
  /// Fills `scene` from assets/scenes/<file>. On failure returns false with an error that
  /// names the file, the object path and the offending name.
  static bool LoadSceneFile(const std::string& file, Scene& scene, std::string* error);
  /// Same from JSON already in memory; `label` stands for the file in messages.
  static bool LoadSceneJson(const Json& doc, const std::string& label, Scene& scene, std::string* error);
  /// The template of assets/prefabs/<name>.json, loaded once and kept for the whole run.
  static GameObject* LoadPrefab(const std::string& name, std::string* error = nullptr);
  /// Registers a template made in code under a prefab name (tests, generated content).
  static void AddPrefab(const std::string& name, GameObject* templateObject);
  static void ForgetPrefabs();

  /// The scene's objects in the scene-file format (references as paths from the roots,
  /// templates as {"prefab": name}): for debug dumps, and loadable again.
  /// Values equal to a fresh component's are left out.
  static Json WriteScene(const Scene& scene);
  static Json WriteObject(const GameObject& object);
  /// JSON text as files keep it: two-space indents, and whatever fits in a line of 100
  /// characters (short arrays such as vectors and colours always) on one line.
  static std::string Format(const Json& doc);

  /// A component type's shorthand keys: `expand` turns the entry as written into plain
  /// fields (false + error for a wrong shorthand). Registered by the type's layer.
  using Shorthand = std::function<bool(const Json& entry, Json& expanded, std::string& error)>;
  static void AddShorthand(const std::string& typeName, Shorthand expand);
};

}  // namespace eng
