/*
 * Converts a level between its JSON document and a LevelLayout. ParseLevelLayout checks the
 * options first, then the grid's shape, then sorts the grid's characters into obstacles and groups
 * of car cells, and builds one car from each group; the guided level's names and the pedestrian
 * come last because the former need the finished car list. The first problem found ends the parse
 * with a message and no layout. LevelLayoutToJson goes the other way, drawing each car from
 * LevelCar::Cells, the same nose-first run of cells that At searches.
 */
#include "game/parkingjam/LevelLayout.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace game {

const char* HeadingName(Heading h) {
  switch (h) {
    case Heading::PosX: return "+X";
    case Heading::NegX: return "-X";
    case Heading::PosZ: return "+Z";
    case Heading::NegZ: return "-Z";
    case Heading::None: break;
  }
  return "none";
}

namespace {

// Accepts just the four signed axes. The "none" that HeadingName gives for Heading::None is not
// read back, so a document cannot ask for a missing direction.
std::optional<Heading> HeadingFromText(const std::string& s) {
  if (s == "+X") return Heading::PosX;
  if (s == "-X") return Heading::NegX;
  if (s == "+Z") return Heading::PosZ;
  if (s == "-Z") return Heading::NegZ;
  return std::nullopt;
}

/// Step (column, row) of one cell towards the heading; rows grow towards -Z.
std::pair<int, int> StepOf(Heading h) {
  switch (h) {
    case Heading::PosX: return {1, 0};
    case Heading::NegX: return {-1, 0};
    case Heading::PosZ: return {0, -1};
    case Heading::NegZ: return {0, 1};
    case Heading::None: break;
  }
  return {0, 0};
}

}  // namespace

// Walks from the nose against the heading, so index 0 is the nose and the last entry the tail. A
// +X car of length 3 with its nose at column 4, row 2 covers (4,2), (3,2), (2,2). With
// Heading::None the step is zero and the nose cell is repeated.
std::vector<std::pair<int, int>> LevelCar::Cells() const {
  auto [dc, dr] = StepOf(heading);
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < length; ++i) out.push_back({col - dc * i, row - dr * i});
  return out;
}

// Obstacles are looked up before cars and so win a shared cell. There is no range check: a
// position outside the grid that nothing covers also gives -1, the same as an empty cell.
int LevelLayout::At(int col, int row) const {
  for (const auto& o : obstacles)
    if (o.col == col && o.row == row) return -2;
  for (size_t i = 0; i < cars.size(); ++i)
    for (auto [c, r] : cars[i].Cells())
      if (c == col && r == row) return static_cast<int>(i);
  return -1;
}

std::optional<LevelLayout> ParseLevelLayout(const eng::Json& doc, const std::string& label, std::string& error) {
  // Sets the caller's error and returns the empty result in one go, so each check below can be a
  // single return statement.
  auto fail = [&](const std::string& what) -> std::optional<LevelLayout> {
    error = label + ": " + what;
    return std::nullopt;
  };
  if (!doc.is_object()) return fail("a level must be a JSON object");
  LevelLayout L;
  try {
    if (doc.contains("name")) {
      if (!doc["name"].is_string()) return fail("'name' must be text");
      L.name = doc["name"].get<std::string>();
    }
    if (doc.contains("speed")) {
      if (!doc["speed"].is_number() || doc["speed"].get<float>() <= 0) return fail("'speed' must be a positive number");
      L.speed = doc["speed"].get<float>();
    }
    if (doc.contains("tutorial")) {
      if (!doc["tutorial"].is_boolean()) return fail("'tutorial' must be true or false");
      L.tutorial = doc["tutorial"].get<bool>();
    }
    if (!doc.contains("grid") || !doc["grid"].is_array() || doc["grid"].empty())
      return fail("needs a 'grid': a list of rows, top row first");
    const eng::Json& grid = doc["grid"];
    L.rows = static_cast<int>(grid.size());
    std::vector<std::string> rows;
    for (size_t r = 0; r < grid.size(); ++r) {
      if (!grid[r].is_string()) return fail("grid row " + std::to_string(r + 1) + " must be text");
      rows.push_back(grid[r].get<std::string>());
      // The first row sets the width and the others must match it, which keeps the rows[r][c]
      // reads below in range. The width is counted in bytes, so a character outside ASCII counts
      // as more than one cell.
      if (r == 0) L.cols = static_cast<int>(rows[0].size());
      if (static_cast<int>(rows[r].size()) != L.cols)
        return fail("grid row " + std::to_string(r + 1) + " has " + std::to_string(rows[r].size()) +
                    " cells, the first row has " + std::to_string(L.cols));
    }
    if (L.cols < 1) return fail("grid rows must not be empty");
    if (L.cols > 12 || L.rows > 14) return fail("the grid may have at most 12 columns and 14 rows");

    // Collect the cells of each letter.
    std::map<char, std::vector<std::pair<int, int>>> cells;
    std::map<char, std::vector<std::pair<int, int>>> noses;
    std::vector<char> order;
    for (int r = 0; r < L.rows; ++r) {
      for (int c = 0; c < L.cols; ++c) {
        char ch = rows[r][c];
        std::string where = " at row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1);
        if (ch == '.') continue;
        // The lower-case v is taken as an obstacle before letters are looked at, so no car can use
        // the letter v.
        if (ch == '#' || ch == '<' || ch == '>' || ch == '^' || ch == 'v') {
          LevelObstacle o{c, r, Heading::None};
          if (ch == '<') o.lean = Heading::NegX;
          if (ch == '>') o.lean = Heading::PosX;
          if (ch == '^') o.lean = Heading::PosZ;
          if (ch == 'v') o.lean = Heading::NegZ;
          L.obstacles.push_back(o);
          continue;
        }
        // The casts to unsigned char are needed because the cctype functions are undefined for
        // negative char values.
        if (!std::isalpha(static_cast<unsigned char>(ch)))
          return fail(std::string("unknown cell '") + ch + "'" + where);
        // Nose and body share the lower-case key, so "aA" becomes one group of two cells; the
        // capital is remembered separately in noses.
        char key = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (!cells.count(key)) order.push_back(key);
        cells[key].push_back({c, r});
        if (std::isupper(static_cast<unsigned char>(ch))) noses[key].push_back({c, r});
      }
    }
    // Cars are numbered by letter, not by where they stand in the grid. Their index in L.cars,
    // their colour index and the guided level's names all follow from this order.
    std::sort(order.begin(), order.end());
    int colorIndex = 0;
    for (char key : order) {
      const auto& cs = cells[key];
      std::string car = std::string("car '") + key + "'";
      // A letter that has no capital gets an empty list here from operator[], and so fails this
      // test just as two capitals do.
      if (noses[key].size() != 1) return fail(car + " needs exactly one capital letter for its nose");
      if (cs.size() < 2 || cs.size() > 3) return fail(car + " must be 2 or 3 cells long");
      bool sameRow = true, sameCol = true;
      for (auto [c, r] : cs) {
        sameRow = sameRow && r == cs[0].second;
        sameCol = sameCol && c == cs[0].first;
      }
      // The cells are distinct and there are at least two, so past this check exactly one of
      // sameRow and sameCol is true.
      if (!sameRow && !sameCol) return fail(car + " must lie in one row or one column");
      auto [nc, nr] = noses[key][0];
      LevelCar lc;
      lc.letter = key;
      lc.col = nc;
      lc.row = nr;
      lc.length = static_cast<int>(cs.size());
      lc.colorIndex = colorIndex++;
      // The nose must be one end of the run; the heading points from the tail to it.
      int minC = nc, maxC = nc, minR = nr, maxR = nr;
      for (auto [c, r] : cs) {
        minC = std::min(minC, c); maxC = std::max(maxC, c);
        minR = std::min(minR, r); maxR = std::max(maxR, r);
      }
      // The span from first to last cell must equal the number of cells: cells in columns 1 and 3
      // span 3 but count 2, which is a gap.
      if (sameRow && maxC - minC + 1 != lc.length) return fail(car + " has a gap");
      if (sameCol && !sameRow && maxR - minR + 1 != lc.length) return fail(car + " has a gap");
      if (sameRow) {
        if (nc == maxC) lc.heading = Heading::PosX;
        else if (nc == minC) lc.heading = Heading::NegX;
      } else {
        // Rows grow downwards while +Z points up the screen, so a nose in the smallest row faces
        // +Z.
        if (nr == minR) lc.heading = Heading::PosZ;
        else if (nr == maxR) lc.heading = Heading::NegZ;
      }
      // Reached when the capital is the middle of three cells, as in "aAa": it is neither end, so
      // no heading was set.
      if (lc.heading == Heading::None) return fail(car + ": its capital letter must be at one end");
      lc.name = std::string("Car_") + key;
      L.cars.push_back(lc);
    }
    if (L.cars.empty()) return fail("a level needs at least one car");
    if (L.tutorial) {
      if (L.cars.size() != 3) return fail("the guided level must have exactly three cars (a, b, c)");
      // Replaces the Car_ names by position: the car with the lowest letter becomes TCar1. The
      // size check above keeps this loop in range.
      for (int i = 0; i < 3; ++i) L.cars[i].name = "TCar" + std::to_string(i + 1);
    }
    // Each key is optional and keeps its LevelGranny default, so an empty object still gives a
    // pedestrian: bottom side, along 0, speed 3.
    if (doc.contains("granny")) {
      const eng::Json& g = doc["granny"];
      if (!g.is_object()) return fail("'granny' must be an object {\"side\", \"along\", \"speed\"}");
      LevelGranny gr;
      if (g.contains("side")) {
        auto h = g["side"].is_string() ? HeadingFromText(g["side"].get<std::string>()) : std::nullopt;
        if (!h) return fail("granny 'side' must be one of +X, -X, +Z, -Z");
        gr.side = *h;
      }
      if (g.contains("along")) {
        if (!g["along"].is_number()) return fail("granny 'along' must be a number");
        gr.along = g["along"].get<float>();
      }
      if (g.contains("speed")) {
        if (!g["speed"].is_number() || g["speed"].get<float>() <= 0) return fail("granny 'speed' must be a positive number");
        gr.speed = g["speed"].get<float>();
      }
      L.granny = gr;
    }
  } catch (const std::exception& e) {
    // Exceptions thrown while reading the document become an ordinary failure with the same label,
    // so the caller has one way to handle errors.
    return fail(e.what());
  }
  return L;
}

// Starts from a grid of dots, then draws obstacles and cars over it. Cells are written without a
// range check, so each car and obstacle must lie inside cols by rows.
eng::Json LevelLayoutToJson(const LevelLayout& level) {
  std::vector<std::string> rows(level.rows, std::string(level.cols, '.'));
  for (const LevelObstacle& o : level.obstacles) {
    char ch = '#';
    if (o.lean == Heading::NegX) ch = '<';
    if (o.lean == Heading::PosX) ch = '>';
    if (o.lean == Heading::PosZ) ch = '^';
    if (o.lean == Heading::NegZ) ch = 'v';
    rows[o.row][o.col] = ch;
  }
  for (const LevelCar& car : level.cars) {
    auto cells = car.Cells();
    for (size_t i = 0; i < cells.size(); ++i) {
      auto [c, r] = cells[i];
      char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(car.letter)));
      rows[r][c] = i == 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(lower))) : lower;
    }
  }
  eng::Json doc = eng::Json::object();
  if (!level.name.empty()) doc["name"] = level.name;
  if (level.tutorial) doc["tutorial"] = true;
  // The parser starts from the same default, so a speed left out here comes back unchanged.
  if (level.speed != LevelLayout{}.speed) doc["speed"] = level.speed;
  doc["grid"] = rows;
  if (level.granny) {
    doc["granny"] = {{"side", HeadingName(level.granny->side)}, {"along", level.granny->along},
                     {"speed", level.granny->speed}};
  }
  return doc;
}

}  // namespace game
