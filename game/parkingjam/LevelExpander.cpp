#include "game/parkingjam/LevelExpander.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace game {

using eng::Json;
using eng::Vec3;

namespace {

Json V(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

/// The pictures that pop up over a car (in the car's own units, where a car is 12 long and
/// 5 wide): the face of its driver, the fist of the arm out of the window on its right, the
/// spark of a bump (placed where the bump is). Big enough to read on a phone.
Json ReactionPictures(int length) {
  auto picture = [](const char* name, const char* reaction, const char* texture, Vec3 at, float size, float seconds,
                    bool stayPut = false) {
    return Json{{"name", name},
                {"active", false},
                {"position", V(at)},
                {"scale", V({size, size, size})},
                {"components", Json::array({Json{{"type", "MeshRenderer"},
                                                 {"mesh", "Quad"},
                                                 {"castShadows", false},
                                                 {"materials", Json::array({Json{{"mainTexture", texture}, {"unlit", true}}})}},
                                            Json{{"type", "ReactionPicture"}, {"reaction", reaction}, {"showSeconds", seconds},
                                                 {"stayPut", stayPut}}})}};
  };
  const float front = length == 3 ? 6.5f : 3;
  // The joy of a car passing the exit gate shows on its right, towards the car park, and
  // stays there while the car drives on: the car is on the road beyond the camera's view.
  return Json{{"name", "Reactions"},
              {"children", Json::array({picture("Angry", "angry", "EmojiAngry", {0, 6, front}, 8, 1.2f),
                                        picture("Happy", "happy", "EmojiHappy", {7.5f, 6, 0}, 8, 1.0f, true),
                                        picture("Fist", "fist", "EmojiFist", {5.5f, 6.5f, 0}, 6.5f, 0.7f),
                                        picture("Spark", "spark", "Spark", {0, 7, 0}, 6, 0.35f)})}};
}

/// The pedestrian's walk across the road: from this far on the car park's side of the road's
/// centre line to this far beyond it.
constexpr float kGrannyInner = ParkGeometry::kRoadWidth / 2 + 9;
constexpr float kGrannyOuter = ParkGeometry::kRoadWidth / 2 + 14;
constexpr float kGrannyScale = 2.2f;
/// How far her picture reaches from where she stands (half its height of 8 units in her
/// own scale), and a little ground beyond it.
constexpr float kGrannyReach = 4 * kGrannyScale + 1;

/// Car colours: distinct at a glance, in the order the letters come.
const char* const kPalette[] = {"#E53935", "#1E88E5", "#FDD835", "#43A047", "#FB8C00", "#8E24AA",
                                "#00ACC1", "#F06292", "#6D4C41", "#C0CA33", "#3949AB", "#FFFFFF"};

Json TriggerBox(const std::string& name, const std::string& tag, Vec3 position, Vec3 size) {
  return Json{{"name", name},
              {"tag", tag},
              {"position", V(position)},
              {"components", Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", V(size)}}})}};
}

std::string LevelsDir() { return eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "levels"), "parkingjam"); }

}  // namespace

Vec3 ParkGeometry::CellCenter(int col, int row) const {
  return {-halfWidth + (col + 0.5f) * kCell, kCarHeight / 2, halfHeight - (row + 0.5f) * kCell};
}

Vec3 ParkGeometry::CarCenter(const LevelCar& car) const {
  Vec3 sum;
  auto cells = car.Cells();
  for (auto [c, r] : cells) sum += CellCenter(c, r);
  return sum / static_cast<float>(cells.size());
}

float ParkGeometry::Yaw(Heading h) {
  switch (h) {
    case Heading::PosZ: return 0;
    case Heading::PosX: return 90;
    case Heading::NegZ: return 180;
    case Heading::NegX: return -90;
    case Heading::None: break;
  }
  return 0;
}

std::vector<Vec3> ParkGeometry::Waypoints() const {
  float x = RoadX(), z = RoadZ();
  return {{x, 0, z}, {x, 0, -z}, {-x, 0, -z}, {-x, 0, z + kRoadEnd}};
}

Json ExpandLevel(const LevelLayout& level) {
  ParkGeometry g(level);
  const float hw = g.halfWidth, hh = g.halfHeight, inset = ParkGeometry::kWallInset;
  const float rx = g.RoadX(), rz = g.RoadZ(), roadW = ParkGeometry::kRoadWidth;
  const float y = ParkGeometry::kCarHeight / 2;

  Json root = {{"name", level.name}, {"tag", "Level"}, {"active", false}, {"position", V({0, 0, 0})}};
  Json children = Json::array();

  // Ground, the car park's floor and the road, under one object.
  Json road = Json::array();
  road.push_back({{"name", "Ground"}, {"prefab", "parkingjam/Ground"}, {"position", V({0, -0.05f, rz * 0.2f})},
                  {"scale", V({2 * rx + 60, 1, 2 * rz + 2 * ParkGeometry::kRoadEnd + 60})}});
  road.push_back({{"name", "Floor"}, {"prefab", "parkingjam/Floor"}, {"position", V({0, 0, 0})},
                  {"scale", V({2 * (hw + inset), 1, 2 * (hh + inset)})}});
  struct Strip { const char* name; Vec3 at; Vec3 size; };
  Strip strips[] = {
      {"RoadTop", {0, 0.01f, rz}, {2 * rx + roadW, 1, roadW}},
      {"RoadBottom", {0, 0.01f, -rz}, {2 * rx + roadW, 1, roadW}},
      {"RoadRight", {rx, 0.01f, 0}, {roadW, 1, 2 * rz}},
      {"RoadLeft", {-rx, 0.01f, ParkGeometry::kRoadEnd / 2}, {roadW, 1, 2 * rz + ParkGeometry::kRoadEnd}},
  };
  for (const Strip& s : strips)
    road.push_back({{"name", s.name}, {"prefab", "parkingjam/RoadStrip"}, {"position", V(s.at)}, {"scale", V(s.size)}});
  auto wps = g.Waypoints();
  const float yaws[4] = {90, 180, -90, 0};
  for (int i = 0; i < 4; ++i)
    road.push_back({{"name", "WP" + std::to_string(i)}, {"position", V(wps[i])}, {"rotation", V({0, yaws[i], 0})}});
  children.push_back({{"name", "Road"}, {"children", road}});

  // The walls mark the car park's sides (0 +Z, 1 -Z, 2 -X, 3 +X); cars pass over them.
  Json walls = Json::array();
  walls.push_back({{"name", "WallTop"}, {"prefab", "parkingjam/Wall"}, {"position", V({0, 0, hh + inset})}, {"scale", V({2 * (hw + inset), 1, 1})}});
  walls.push_back({{"name", "WallBottom"}, {"prefab", "parkingjam/Wall"}, {"position", V({0, 0, -hh - inset})}, {"scale", V({2 * (hw + inset), 1, 1})}});
  walls.push_back({{"name", "WallLeft"}, {"prefab", "parkingjam/Wall"}, {"position", V({-hw - inset, 0, 0})}, {"scale", V({1, 1, 2 * (hh + inset)})}});
  walls.push_back({{"name", "WallRight"}, {"prefab", "parkingjam/Wall"}, {"position", V({hw + inset, 0, 0})}, {"scale", V({1, 1, 2 * (hh + inset)})}});
  children.push_back({{"name", "Walls"}, {"children", walls}});

  // Edge triggers: the lane check just inside the edge, the start of the road just outside.
  Json edge = Json::array();
  const float across = 2.0f, h = 4.0f;
  edge.push_back(TriggerBox("LaneCheckTop", "parkingTag", {0, y, hh + 1}, {2 * hw, h, across}));
  edge.push_back(TriggerBox("LaneCheckBottom", "parkingTag", {0, y, -hh - 1}, {2 * hw, h, across}));
  edge.push_back(TriggerBox("LaneCheckLeft", "parkingTag", {-hw - 1, y, 0}, {across, h, 2 * hh}));
  edge.push_back(TriggerBox("LaneCheckRight", "parkingTag", {hw + 1, y, 0}, {across, h, 2 * hh}));
  edge.push_back(TriggerBox("EdgeTop", "boundaries", {0, y, hh + inset + 2}, {2 * hw, h, across}));
  edge.push_back(TriggerBox("EdgeBottom", "boundaries", {0, y, -hh - inset - 2}, {2 * hw, h, across}));
  edge.push_back(TriggerBox("EdgeLeft", "boundaries", {-hw - inset - 2, y, 0}, {across, h, 2 * hh}));
  edge.push_back(TriggerBox("EdgeRight", "boundaries", {hw + inset + 2, y, 0}, {across, h, 2 * hh}));
  children.push_back({{"name", "Edge"}, {"children", edge}});

  // The exit gate on the last stretch of road, level with the top of the car park where the
  // camera still sees its near post: counts every car that passes.
  children.push_back({{"name", "ExitGate"}, {"prefab", "parkingjam/ExitGate"}, {"tag", "parking"},
                      {"position", V({-rx, y, g.GateZ()})}});

  // Cars.
  Json cars = Json::array();
  Json wallRefs = Json::array({"Walls/WallTop", "Walls/WallBottom", "Walls/WallLeft", "Walls/WallRight"});
  Json wpRefs = Json::array({"Road/WP0", "Road/WP1", "Road/WP2", "Road/WP3"});
  for (const LevelCar& car : level.cars) {
    Json ms = {{"type", "MovementScript"},
               {"speed", level.speed * ParkGeometry::kPartScale},  // the same pace across the bigger cells
               {"forwardAlongPositiveX", car.heading == Heading::PosX},
               {"forwardAlongNegativeX", car.heading == Heading::NegX},
               {"forwardAlongPositiveZ", car.heading == Heading::PosZ},
               {"forwardAlongNegativeZ", car.heading == Heading::NegZ},
               {"parkingWalls", wallRefs},
               {"waypointsArr", wpRefs}};
    Json paint = {{"type", "CarPaint"}, {"color", kPalette[car.colorIndex % std::size(kPalette)]}};
    cars.push_back({{"children", Json::array({ReactionPictures(car.length)})},
                    {"name", car.name},
                    {"prefab", car.length == 3 ? "parkingjam/Car3" : "parkingjam/Car2"},
                    {"tag", "Draggable"},
                    {"position", V(g.CarCenter(car))},
                    {"rotation", V({0, ParkGeometry::Yaw(car.heading), 0})},
                    {"scale", V({ParkGeometry::kPartScale, ParkGeometry::kPartScale, ParkGeometry::kPartScale})},
                    {"components", Json::array({ms, paint})}});
  }
  children.push_back({{"name", "Cars"}, {"children", cars}});

  // Obstacles.
  if (!level.obstacles.empty()) {
    Json obstacles = Json::array();
    int n = 0;
    for (const LevelObstacle& o : level.obstacles) {
      // Its animator rests until a car bumps into it (the trigger wakes it).
      Json entry = {{"name", "Obstacle" + std::to_string(++n)},
                    {"prefab", "parkingjam/Obstacle"},
                    {"tag", "Hurdle"},
                    {"position", V(g.CellCenter(o.col, o.row))},
                    {"scale", V({ParkGeometry::kPartScale, ParkGeometry::kPartScale, ParkGeometry::kPartScale})},
                    {"components", Json::array({Json{{"type", "Animator"}, {"enabled", false}}})}};
      if (o.lean != Heading::None)
        entry["components"].push_back(Json{{"type", "Hurdle"},
                                                {"forwardAlongPositiveX", o.lean == Heading::PosX},
                                                {"forwardAlongNegativeX", o.lean == Heading::NegX},
                                                {"forwardAlongPositiveZ", o.lean == Heading::PosZ},
                                                {"forwardAlongNegativeZ", o.lean == Heading::NegZ}});
      obstacles.push_back(entry);
    }
    children.push_back({{"name", "Obstacles"}, {"children", obstacles}});
  }

  // The pedestrian crosses one side of the road back and forth, from the verge between the
  // car park and the road to well beyond its outer edge, so that she is off the road (and
  // clear of a passing car) for a good while at either end: a player who waits until she
  // has stepped off and walks away has time to send a car past.
  std::vector<Vec3> grannyWalk;  // the two ends of her walk
  if (level.granny) {
    const LevelGranny& gr = *level.granny;
    const float inner = kGrannyInner, outer = kGrannyOuter;
    Vec3 a, b;
    switch (gr.side) {
      case Heading::PosZ: a = {gr.along, 0, rz - inner}; b = {gr.along, 0, rz + outer}; break;
      case Heading::NegZ: a = {gr.along, 0, -rz + inner}; b = {gr.along, 0, -rz - outer}; break;
      case Heading::PosX: a = {rx - inner, 0, gr.along}; b = {rx + outer, 0, gr.along}; break;
      case Heading::NegX: a = {-rx + inner, 0, gr.along}; b = {-rx - outer, 0, gr.along}; break;
      case Heading::None: break;
    }
    grannyWalk = {a, b};
    Vec3 dir = (b - a).Normalized();
    float yawAB = std::atan2(dir.x, dir.z) * eng::kRad2Deg;
    // Walking to one end the walker takes the other end's orientation: each faces the far end.
    Json path = Json::array({Json{{"name", "P0"}, {"position", V(a)}, {"rotation", V({0, yawAB, 0})}},
                             Json{{"name", "P1"}, {"position", V(b)}, {"rotation", V({0, yawAB + 180, 0})}}});
    children.push_back({{"name", "GrannyPath"}, {"children", path}});
    // Drawn (and hit) at a size a player reads at a glance: a person, not a dot.
    children.push_back({{"name", "Granny"},
                        {"prefab", "parkingjam/Granny"},
                        {"tag", "granny"},
                        {"position", V({a.x, 0, a.z})},
                        {"rotation", V({0, yawAB, 0})},
                        {"scale", V({kGrannyScale, kGrannyScale, kGrannyScale})},
                        {"components", Json::array({Json{{"type", "Waypoints"},
                                                         {"waypoints", Json::array({"GrannyPath/P0", "GrannyPath/P1"})},
                                                         {"current", 1},
                                                         {"speed", gr.speed}}})}});
  }

  // Root components: the level's counter, the camera framing, the guided level's pointers.
  Json comps = Json::array();
  comps.push_back({{"type", "ParkingJamLevel"}, {"totalVehicles", static_cast<int>(level.cars.size())}});
  // The camera frames the car park and a strip of the road beside it (where a car turns onto
  // the road), and the pedestrian's whole walk when she is on the level: the car park fills
  // the screen's width, and a car on its way round the road may leave the view.
  const float sight = hw + inset + ParkGeometry::kRoadInSight, sightZ = hh + inset + ParkGeometry::kRoadInSight;
  float minX = -sight, maxX = sight, minZ = -sightZ, maxZ = sightZ;
  for (Vec3 end : grannyWalk) {
    minX = std::min(minX, end.x - kGrannyReach), maxX = std::max(maxX, end.x + kGrannyReach);
    minZ = std::min(minZ, end.z - kGrannyReach), maxZ = std::max(maxZ, end.z + kGrannyReach);
  }
  comps.push_back({{"type", "LevelCameraFit"},
                   {"minX", minX}, {"maxX", maxX},
                   {"minZ", minZ}, {"maxZ", maxZ},
                   // clear of the level bar at the top and the banner at the bottom
                   {"topReserve", 0.1f}, {"bottomReserve", 0.08f}});
  if (level.tutorial) {
    Json pointers = Json::array();
    for (int i = 0; i < 3; ++i) {
      // In the cell ahead of the car's nose, pointing the way it drives out: the car's own
      // arrow stays in sight.
      const LevelCar& car = level.cars[i];
      auto ahead = car.Cells().front();
      Vec3 step = g.CellCenter(ahead.first, ahead.second) - g.CarCenter(car);
      step.y = 0;
      Vec3 at = g.CellCenter(ahead.first, ahead.second) + step.Normalized() * (ParkGeometry::kCell * 0.95f) + Vec3{0, 6, 0};
      pointers.push_back({{"name", "Pointer" + std::to_string(i + 1)}, {"prefab", "parkingjam/Pointer"},
                          {"active", false}, {"position", V(at)}, {"rotation", V({0, ParkGeometry::Yaw(car.heading), 0})}});
    }
    children.push_back({{"name", "Pointers"}, {"children", pointers}});
    comps.push_back({{"type", "Tutorial"},
                     {"carsArr", Json::array({"Cars/TCar1", "Cars/TCar2", "Cars/TCar3"})},
                     {"pointerArr", Json::array({"Pointers/Pointer1", "Pointers/Pointer2", "Pointers/Pointer3"})}});
  }
  root["components"] = comps;
  root["children"] = children;
  return root;
}

std::vector<LevelLayout> LoadLevelLayouts(std::string& error) {
  std::vector<LevelLayout> out;
  std::string dir = LevelsDir();
  std::string listPath = eng::File::Join(dir, "levels.json");
  auto text = eng::File::ReadAllText(listPath, &error);
  if (!text) {
    error = listPath + ": " + error;
    return {};
  }
  Json list;
  try {
    list = Json::parse(*text);
  } catch (const std::exception& e) {
    error = listPath + ": not valid JSON: " + e.what();
    return {};
  }
  if (!list.is_object() || !list.contains("levels") || !list["levels"].is_array() || list["levels"].empty()) {
    error = listPath + ": needs a non-empty \"levels\" list of level files";
    return {};
  }
  int number = 0;
  for (const Json& entry : list["levels"]) {
    ++number;
    // An entry is the level's file name, or the file with its difficulty figures.
    const Json* file = entry.is_object() && entry.contains("file") ? &entry["file"] : &entry;
    if (!file->is_string()) {
      error = listPath + ": entry " + std::to_string(number) + " must be a file name or {\"file\": ...}";
      return {};
    }
    std::string path = eng::File::Join(dir, file->get<std::string>());
    std::string readError;
    auto levelText = eng::File::ReadAllText(path, &readError);
    if (!levelText) {
      error = path + ": " + readError;
      return {};
    }
    Json doc;
    try {
      doc = Json::parse(*levelText);
    } catch (const std::exception& e) {
      error = path + ": not valid JSON: " + e.what();
      return {};
    }
    auto level = ParseLevelLayout(doc, path, error);
    if (!level) return {};
    level->number = number;
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", number);
    if (level->name.empty()) level->name = name;
    out.push_back(std::move(*level));
  }
  return out;
}

namespace {

/// The levels of this run: the light template each level list entry points at, the layout it
/// stands for and, once the level has been played, its expanded template.
struct LevelTemplates {
  struct Entry {
    eng::Ref<eng::GameObject> stand;
    LevelLayout layout;
    eng::Ref<eng::GameObject> expanded;
  };
  std::vector<Entry> entries;
};

LevelTemplates& Templates() {
  static LevelTemplates t;
  return t;
}

std::string PrefabName(int number) {
  char prefab[32];
  std::snprintf(prefab, sizeof prefab, "parkingjam/Level%02d", number);
  return prefab;
}

/// Loads `doc`'s one root object into the templates; the new root with `name`, or nothing.
eng::GameObject* LoadTemplate(const Json& object, const std::string& name, const std::string& label, std::string& error) {
  eng::Scene& templates = eng::Engine::Instance().templates();
  // Loading a level also loads the part templates it uses the first time, so the level's
  // root is the new root object with the level's name.
  auto before = templates.rootObjects();
  Json doc = {{"objects", Json::array({object})}};
  if (!eng::SceneLoader::LoadSceneJson(doc, label, templates, &error)) return nullptr;
  for (eng::GameObject* r : templates.rootObjects())
    if (r->name() == name && std::find(before.begin(), before.end(), r) == before.end()) return r;
  error = label + ": its root object was not made";
  return nullptr;
}

}  // namespace

int RegisterLevelTemplates(std::string* errorOut) {
  std::string error;
  auto levels = LoadLevelLayouts(error);
  LevelTemplates& t = Templates();
  t.entries.clear();
  int count = 0;
  // A level's template is only a stand-in until the level is played: expanding all of them
  // (every car a full copy of its part) would cost each start of the game far more than the
  // one level it plays.
  for (const LevelLayout& level : levels) {
    Json stand = {{"name", level.name}, {"tag", "Level"}, {"active", false}};
    eng::GameObject* root = LoadTemplate(stand, level.name, "level template " + PrefabName(level.number), error);
    if (!root) break;
    eng::SceneLoader::AddPrefab(PrefabName(level.number), root);
    t.entries.push_back({root, level, {}});
    ++count;
  }
  if (!error.empty()) {
    eng::Debug::LogError("Parking jam levels: " + error);
    if (errorOut) *errorOut = error;
  }
  return count;
}

eng::GameObject* LevelTemplate(eng::GameObject* entry) {
  if (!entry) return nullptr;
  for (auto& e : Templates().entries) {
    if (e.stand.Get() != entry) continue;
    if (!e.expanded) {
      std::string error;
      e.expanded = LoadTemplate(ExpandLevel(e.layout), e.layout.name, "level template " + PrefabName(e.layout.number), error);
      if (!e.expanded) {
        eng::Debug::LogError("Parking jam levels: " + error);
        return nullptr;
      }
    }
    return e.expanded.Get();
  }
  return entry;
}

}  // namespace game
