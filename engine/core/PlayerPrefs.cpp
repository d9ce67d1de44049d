/*
 * Keeps integer preferences in memory, backed by a JSON file in the data folder. The accessors
 * call LoadPrefs first, which reads the file only when the cache is not marked loaded; changes go
 * to the map and then SavePrefs queues a write of the whole map. Reload clears the mark, so the
 * next access reads from the current data folder.
 */
#include "engine/core/PlayerPrefs.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/File.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace eng {

namespace {
struct PrefsState {
  bool loaded = false;
  std::map<std::string, int> values;
};
PrefsState& Prefs() {
  static PrefsState p;
  return p;
}
std::string PrefsPath() { return File::Join(Application::persistentDataPath(), "prefs.json"); }

void LoadPrefs() {
  PrefsState& p = Prefs();
  if (p.loaded) return;
  BackgroundWriter::Forget(PrefsPath());  // read with this run's own changes on disk
  // Set before reading, so a missing or broken file is not tried again on every access.
  p.loaded = true;
  p.values.clear();
  auto text = File::ReadAllText(PrefsPath());
  if (!text) return;
  try {
    Json j = Json::parse(*text);
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.value().is_number_integer()) p.values[it.key()] = it.value().get<int>();
  } catch (const std::exception& e) {
    Debug::LogWarning("Preferences file " + PrefsPath() + " is unreadable and was ignored: " + e.what());
  }
}

void SavePrefs() {
  // Written by the background writer at the end of the frame: a slider dragged over many
  // frames never waits on the disk.
  const std::string path = PrefsPath();
  // The text is built from the map when the callback runs, not when the request is made, so it
  // includes changes made in between.
  BackgroundWriter::Request(
      path,
      [] {
        Json j = Json::object();
        for (auto& [k, v] : Prefs().values) j[k] = v;
        return std::optional<std::string>(j.dump(2));
      },
      [path](const std::string& error) { Debug::LogError("Could not save preferences to " + path + ": " + error); });
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) {
  LoadPrefs();
  auto& v = Prefs().values;
  auto it = v.find(key);
  return it == v.end() ? def : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  // Loading first matters: the save writes the whole map, so keys not yet read would be lost from
  // the file.
  LoadPrefs();
  Prefs().values[key] = value;
  SavePrefs();
}

bool PlayerPrefs::HasKey(const std::string& key) {
  LoadPrefs();
  return Prefs().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  LoadPrefs();
  // Deleting an absent key causes no write.
  if (Prefs().values.erase(key)) SavePrefs();
}

void PlayerPrefs::DeleteAll() {
  LoadPrefs();
  Prefs().values.clear();
  SavePrefs();
}

void PlayerPrefs::Reload() { Prefs().loaded = false; }

}  // namespace eng
