/*
 * Ties each mode number to its progress counter, unlock flag, scene and level list through one
 * constant table, which the lookups search and hand out by pointer or reference. Progress itself
 * stays in SaveData: the table holds member pointers that are applied to whichever record the
 * caller passes. Level names are not in the table; LevelObjects reads them from the mode's scene
 * file on first use and caches them, and LevelCount and LastLevelWon build on that.
 */
#include "game/core/Modes.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/BuildList.h"
#include "engine/core/File.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/core/SaveData.h"

namespace game {
namespace {

// Row order counts: PreviousMode takes the row before, whatever its number. Modes 1 and 6 name the
// same scene and level list, so they share levels but keep separate counters.
constexpr std::array<ModeInfo, 7> kModes{{
    {.number = 1, .name = "road vehicles", .counter = &SaveData::VehicleLevel, .unlockFlag = nullptr,
     .scene = Scenes::GamePlay, .levelList = "Vehicles_Levels", .vehicleSelection = true,
     .analyticsPrefix = "mode1", .music = "music_road"},
    {.number = 2, .name = "animal", .counter = &SaveData::AnimalLevel, .unlockFlag = &SaveData::Mode2,
     .scene = Scenes::GamePlay, .levelList = "Animal_Levels", .analyticsPrefix = "mode2", .card = "Mode2", .music = "music_animal"},
    {.number = 3, .name = "plane", .counter = &SaveData::PlaneLevel, .unlockFlag = &SaveData::Mode3,
     .scene = Scenes::GamePlay, .levelList = "Plane_Levels", .analyticsPrefix = "mode3", .card = "Mode3", .music = "music_plane"},
    {.number = 4, .name = "parking", .counter = &SaveData::ParkingLevel, .unlockFlag = &SaveData::Mode4,
     .scene = Scenes::ParkingMode, .levelList = "Parking_Levels", .analyticsPrefix = "mode4", .card = "Mode4", .music = "music_parking"},
    {.number = 5, .name = "formula", .counter = &SaveData::FormulaLevel, .unlockFlag = &SaveData::Mode5,
     .scene = Scenes::GamePlay, .levelList = "Formula_Levels", .analyticsPrefix = "mode5", .card = "Mode5", .music = "music_formula"},
    // The road levels in army paint.
    {.number = 6, .name = "army", .counter = &SaveData::ArmyLevel, .unlockFlag = &SaveData::Mode6,
     .scene = Scenes::GamePlay, .levelList = "Vehicles_Levels", .paint = ModePaint::Army, .analyticsPrefix = "mode6", .card = "Mode6",
     .music = "music_army"},
    // The puzzle logs its own events (AnalyticsEvents::ParkingJam...). A driving scene
    // started with its number paints the vehicles as police cars.
    {.number = 7, .name = "parking jam", .counter = &SaveData::ParkingJamLevels, .unlockFlag = &SaveData::Mode7,
     .scene = Scenes::ParkingJamMode, .paint = ModePaint::Police, .card = "Mode7", .music = "music_puzzle"},
}};

/// The array `field` anywhere in the objects of a scene file (components of objects and of
/// their children, prefab copies included); none when there is none.
const eng::Json* FindArray(const eng::Json& objects, const std::string& field) {
  if (!objects.is_array()) return nullptr;
  // Depth first: an object's own components are looked at before its children, and the first match
  // ends the search. The pointer returned leads into `objects`, so it is valid only while that
  // document lives.
  for (const eng::Json& o : objects) {
    if (!o.is_object()) continue;
    if (auto c = o.find("components"); c != o.end() && c->is_array())
      for (const eng::Json& comp : *c)
        if (auto f = comp.find(field); comp.is_object() && f != comp.end() && f->is_array()) return &*f;
    if (auto ch = o.find("children"); ch != o.end())
      if (const eng::Json* found = FindArray(*ch, field)) return found;
  }
  return nullptr;
}

// Goes from the mode's scene name to its build-list entry, then to the file in the assets'
// "scenes" folder, then to the array named by levelList. A step that fails logs its reason and
// gives nullopt, which differs from a list that is there but empty.
std::optional<std::vector<std::string>> ReadLevelList(const ModeInfo& mode) {
  const std::string scene = ScenesName(mode.scene);
  auto fail = [&](const std::string& why) {
    eng::Debug::LogError(std::string("Modes: the levels of the ") + mode.name + " mode cannot be read: " + why);
    return std::nullopt;
  };
  std::vector<eng::SceneEntry> list;
  std::string error;
  if (!eng::ReadBuildList(eng::BuildListPath(), list, error)) return fail(error);
  auto entry = std::find_if(list.begin(), list.end(), [&](const eng::SceneEntry& e) { return e.name == scene; });
  if (entry == list.end()) return fail("the scene " + scene + " is not in the build list");
  const std::string path = eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scenes"), entry->file);
  auto text = eng::File::ReadAllText(path, &error);
  if (!text) return fail(error);
  eng::Json doc = eng::Json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail(path + " is not a scene file");
  auto objects = doc.find("objects");
  const eng::Json* levels = objects == doc.end() ? nullptr : FindArray(*objects, mode.levelList);
  if (!levels) return fail(path + " has no list " + mode.levelList);
  // A level is written as a path in the scene ("Levels/Vehicles01") or as a level prefab
  // ({"prefab": "levels/Vehicles01"}): its name is the last part either way.
  std::vector<std::string> named;
  for (const eng::Json& e : *levels) {
    const eng::Json* o = e.is_object() && e.contains("LevelObject") ? &e["LevelObject"] : nullptr;
    if (o && o->is_object() && o->contains("prefab")) o = &(*o)["prefab"];
    // An entry without a readable name still adds an empty string, so positions and the level
    // count match the scene's list.
    std::string name = o && o->is_string() ? o->get<std::string>() : std::string();
    // "Levels/Vehicles01" has its last slash at 6, so the name starts at 7: "Vehicles01". Without
    // a slash, npos + 1 wraps to 0 and the whole text is kept.
    named.push_back(name.substr(name.find_last_of('/') + 1));
  }
  return named;
}

}  // namespace

int& ModeInfo::Counter(SaveData& record) const { return record.*counter; }
int ModeInfo::Counter(const SaveData& record) const { return record.*counter; }
bool ModeInfo::Unlocked(const SaveData& record) const { return !unlockFlag || record.*unlockFlag; }
void ModeInfo::SetUnlocked(SaveData& record) const {
  if (unlockFlag) record.*unlockFlag = true;
}

std::span<const ModeInfo> AllModes() { return kModes; }

const ModeInfo* FindMode(int number) {
  for (const ModeInfo& m : kModes)
    if (m.number == number) return &m;
  return nullptr;
}

const ModeInfo& PuzzleMode() {
  // Searched once; the result is dereferenced directly, so the table must keep a mode that is not
  // Driving().
  static const ModeInfo& puzzle = *std::find_if(kModes.begin(), kModes.end(), [](const ModeInfo& m) { return !m.Driving(); });
  return puzzle;
}

// Null before a record exists and also when ModesNum matches no row, so callers must check.
const ModeInfo* CurrentMode() { return SaveData::Instance ? FindMode(SaveData::Instance->ModesNum) : nullptr; }

// Compares addresses, not numbers: `mode` must be the table's own row, and a copy gives null just
// as the first row does.
const ModeInfo* PreviousMode(const ModeInfo& mode) {
  const ModeInfo* before = nullptr;
  for (const ModeInfo& m : kModes) {
    if (&m == &mode) return before;
    before = &m;
  }
  return nullptr;
}

std::string ModeAnalyticsPrefix(int number) {
  const ModeInfo* m = FindMode(number);
  return m ? m->analyticsPrefix : "";
}

const std::vector<std::string>& LevelObjects(const ModeInfo& mode) {
  // The level lists are scene content: read from the files, once per run and assets folder,
  // so a screen that never loads the driving scene still knows them.
  static std::map<std::tuple<std::string, Scenes, std::string>, std::vector<std::string>> read;
  static const std::vector<std::string> none;
  if (!mode.Driving()) return none;
  auto key = std::make_tuple(eng::Application::assetsPath(), mode.scene, std::string(mode.levelList));
  if (auto it = read.find(key); it != read.end()) return it->second;
  std::optional<std::vector<std::string>> list = ReadLevelList(mode);
  if (!list) return none;  // logged; read again next time
  // Map entries stay in place when others are added, so references handed out earlier remain
  // valid.
  return read.emplace(key, std::move(*list)).first->second;
}

int LevelCount(const ModeInfo& mode) { return static_cast<int>(LevelObjects(mode).size()); }

bool LastLevelWon(const ModeInfo& mode, const SaveData& record) {
  const int n = LevelCount(mode);
  // The counter passes the count once the last level is won: with 10 levels, 10 is still open and
  // 11 is done. An empty or unread list gives 0 and does not count as won.
  return n > 0 && mode.Counter(record) > n;
}

}  // namespace game
