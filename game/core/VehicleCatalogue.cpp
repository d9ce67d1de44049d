/*
 * Loads the vehicle list from a JSON resource and answers name queries on it. Both road-vehicle
 * queries go through Load, which checks the entire list before handing anything over, so one bad
 * entry rejects the whole catalogue. Nothing is kept between calls: each query loads and parses
 * again, so callers that need many vehicles do better to call Load once.
 */
#include "game/core/VehicleCatalogue.h"

#include <set>

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace game {

bool VehicleCatalogue::Load(const std::string& name, std::vector<VehicleEntry>& out, std::string& error) {
  out.clear();
  const std::string label = "resources/" + name + ".json";
  auto text = eng::Resources::LoadText(name);
  if (!text) {
    error = label + ": not found";
    return false;
  }
  // Entries gather in a local list, so a failure halfway leaves `out` empty rather than partly
  // filled.
  std::vector<VehicleEntry> list;
  // Covers parsing and the reading of entries alike; an exception from either becomes an error
  // text.
  try {
    eng::Json doc = eng::Json::parse(*text);
    if (!doc.is_object() || !doc.contains("vehicles") || !doc["vehicles"].is_array()) {
      error = label + ": needs a \"vehicles\" list";
      return false;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < doc["vehicles"].size(); ++i) {
      const eng::Json& j = doc["vehicles"][i];
      VehicleEntry v;
      eng::ReadContext ctx;
      if (!j.is_object() || !eng::TypeOf<VehicleEntry>().Read(&v, j, ctx)) {
        // Positions in messages count from 1, so the entry at index 0 is reported as vehicle 1.
        // The reader's own reason is used when it gives one.
        error = label + ": vehicle " + std::to_string(i + 1) + ": " +
                (ctx.error.empty() ? "wrong kind of value" : ctx.error);
        return false;
      }
      // The insert reports false for a name already in the set, which catches duplicates; unique
      // names let FindRoadVehicle stop at its first match.
      if (v.Name.empty() || !names.insert(v.Name).second) {
        error = label + ": vehicle " + std::to_string(i + 1) +
                (v.Name.empty() ? " has no name" : " repeats the name '" + v.Name + "'");
        return false;
      }
      list.push_back(std::move(v));
    }
  } catch (const std::exception& e) {
    error = label + ": not valid JSON: " + e.what();
    return false;
  }
  out = std::move(list);
  return true;
}

std::vector<std::string> VehicleCatalogue::RoadVehicleNames() {
  std::vector<VehicleEntry> list;
  std::string error;
  std::vector<std::string> names;
  if (!Load(kRoadVehicles, list, error)) {
    eng::Debug::LogWarning("Vehicle catalogue: " + error);
    return names;
  }
  for (auto& v : list) names.push_back(v.Name);
  return names;
}

// On failure `out` keeps whatever the caller had in it.
bool VehicleCatalogue::FindRoadVehicle(const std::string& name, VehicleEntry& out, std::string& error) {
  std::vector<VehicleEntry> list;
  if (!Load(kRoadVehicles, list, error)) return false;
  for (VehicleEntry& v : list)
    if (v.Name == name) {
      // Moving the entry out is fine because the list is local and dropped on return.
      out = std::move(v);
      return true;
    }
  error = "no road vehicle named '" + name + "'";
  return false;
}

void VehicleEntry::Reflect(eng::TypeBuilder<VehicleEntry>& t) {
  t.Field("Name", &VehicleEntry::Name)
      .Field("Info", &VehicleEntry::Info)
      .Field("Speed", &VehicleEntry::Speed)
      .Field("Handling", &VehicleEntry::Handling)
      .Field("Acceleration", &VehicleEntry::Acceleration)
      .Field("Locked", &VehicleEntry::Locked)
      .Field("cashPrice", &VehicleEntry::cashPrice)
      .Field("LevelRequired", &VehicleEntry::LevelRequired)
      .Field("Model", &VehicleEntry::Model)
      .Field("Drivable", &VehicleEntry::Drivable);
}

}  // namespace game
