/*
 * Turns the JSON build list into scene entries in file order, which is what gives a scene its
 * index. Parsing fills a local list and start name, checks each entry on the way, and checks the
 * start name once the list is complete. The caller's variables are assigned after the last check,
 * so a failed read changes nothing but the error text.
 */
#include "engine/core/BuildList.h"

#include <algorithm>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Reflection.h"

namespace eng {

std::string BuildListPath() { return File::Join(File::Join(Application::assetsPath(), "scenes"), "buildlist.json"); }

bool ReadBuildList(const std::string& path, std::vector<SceneEntry>& out, std::string& error, std::string* start) {
  std::string readError;
  auto text = File::ReadAllText(path, &readError);
  if (!text) {
    error = path + ": " + readError;
    return false;
  }
  std::vector<SceneEntry> list;
  std::string first;
  // Malformed JSON makes the parser throw; the catch below turns that into the same
  // path-and-reason error as the explicit checks.
  try {
    Json doc = Json::parse(*text);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
      error = path + ": needs a \"scenes\" list";
      return false;
    }
    std::set<std::string> names;
    for (const auto& s : doc["scenes"]) {
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        error = path + ": each scene needs a \"name\"";
        return false;
      }
      SceneEntry e;
      e.name = s["name"].get<std::string>();
      // insert reports false for a name already seen; a repeated name would make the start scene
      // ambiguous.
      if (!names.insert(e.name).second) {
        error = path + ": scene '" + e.name + "' is listed twice";
        return false;
      }
      if (s.contains("file") && !s["file"].is_string()) {
        error = path + ": the \"file\" of scene '" + e.name + "' must be text";
        return false;
      }
      // An entry named "Menu" without a file gets "Menu.json".
      e.file = s.value("file", e.name + ".json");
      list.push_back(std::move(e));
    }
    if (doc.contains("start") && !doc["start"].is_string()) {
      error = path + ": \"start\" must be a scene name";
      return false;
    }
    first = doc.value("start", std::string());
  } catch (const std::exception& ex) {
    error = path + ": " + ex.what();
    return false;
  }
  if (list.empty()) {
    error = path + ": the build list is empty";
    return false;
  }
  // An absent or empty start skips this lookup and is passed on as empty.
  if (!first.empty() && std::none_of(list.begin(), list.end(), [&](const SceneEntry& e) { return e.name == first; })) {
    error = path + ": the start scene '" + first + "' is not in the list";
    return false;
  }
  out = std::move(list);
  if (start) *start = first;
  return true;
}

}  // namespace eng
