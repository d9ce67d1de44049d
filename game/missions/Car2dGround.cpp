/*
 * Builds the hills from one list of heights, for both physics and display. Awake gets the polygon
 * from Outline, gives it to the collider, and builds the picture only if the collider accepts it.
 * BuildPicture then lays three unlit cubes per segment, placed so that their upper faces follow
 * the same outline the wheels roll on.
 */
#include "game/missions/Car2dGround.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/PolygonCollider2D.h"

namespace game {

namespace {

eng::GameObject* Block(eng::GameObject& parent, const std::string& name, eng::Vec3 position, eng::Vec3 scale,
                       float angle, eng::Color color) {
  eng::GameObject* go = eng::GameObject::CreateIn(parent.scene(), name);
  go->transform().SetParent(&parent.transform(), false);
  // The values below are local to the parent, so the block is attached first.
  go->transform().SetLocalPosition(position);
  go->transform().SetLocalScale(scale);
  go->transform().SetLocalEulerAngles({0, 0, angle});
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->mesh = eng::PrimitiveMesh::Cube;
  eng::Material m;
  m.name = name;
  m.color = color;
  m.unlit = true;
  r->SetMaterial(m);
  r->castShadows = false;
  return go;
}

}  // namespace

std::vector<eng::Vec2> Car2dGround::Outline() const {
  // Written as !(step > 0) so that a NaN step is refused too.
  if (heights.size() < 2 || !(step > 0)) return {};
  std::vector<eng::Vec2> points;
  points.reserve(heights.size() + 2);
  for (size_t i = 0; i < heights.size(); ++i) points.push_back({step * static_cast<float>(i), heights[i]});
  float low = *std::min_element(heights.begin(), heights.end());
  // Keeps the base at least 1 below the lowest height, so the polygon never folds over itself:
  // with a lowest height of -15 and bottom -12, the base becomes -16.
  float base = std::min(bottom, low - 1.0f);
  // The surface runs left to right, so the base is added right corner first to close the loop
  // without crossing. Heights 0 and 2 with step 4 give (0,0), (4,2), (4,-12), (0,-12).
  points.push_back({length(), base});
  points.push_back({0, base});
  return points;
}

// The empty check matters because size() - 1 is unsigned and would wrap to a huge number.
float Car2dGround::length() const { return heights.empty() ? 0.0f : step * static_cast<float>(heights.size() - 1); }

float Car2dGround::HeightAt(float x) const {
  if (heights.empty()) return 0;
  // Returning early for x <= 0 also keeps the value non-negative for the cast to size_t below.
  if (heights.size() == 1 || x <= 0 || !(step > 0)) return heights.front();
  float f = x / step;
  size_t i = static_cast<size_t>(f);
  if (i >= heights.size() - 1) return heights.back();
  // Fraction of the way into segment i. With step 4, x = 5 gives f = 1.25, so i = 1 and a quarter
  // of the rise from heights[1] to heights[2] is added.
  float t = f - static_cast<float>(i);
  return heights[i] + (heights[i + 1] - heights[i]) * t;
}

void Car2dGround::Awake() {
  std::vector<eng::Vec2> outline = Outline();
  if (outline.empty()) {
    eng::Debug::LogError("Car2dGround '" + gameObject().name() + "': needs two or more heights and a step above 0");
    return;
  }
  auto* poly = GetComponent<eng::PolygonCollider2D>();
  if (!poly) poly = gameObject().AddComponent<eng::PolygonCollider2D>();
  if (!poly->SetPoints(outline)) return;
  BuildPicture();
}

void Car2dGround::BuildPicture() {
  // Index heights.size() is the first point after the surface, the lower right corner. It exists
  // only for a non-empty outline, which Awake has checked before calling.
  float base = Outline()[heights.size()].y;
  for (size_t i = 0; i + 1 < heights.size(); ++i) {
    float x0 = step * static_cast<float>(i), x1 = x0 + step;
    float y0 = heights[i], y1 = heights[i + 1];
    float low = std::min(y0, y1);
    std::string n = std::to_string(i);
    // Earth: a column up to the lower end of the segment, then a slab under the slope.
    Block(gameObject(), "Earth" + n, {(x0 + x1) * 0.5f, (low + base) * 0.5f, 0.2f}, {step + 0.02f, low - base, 1}, 0,
          earthColor);
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    float angle = std::atan2(dy, dx) * eng::kRad2Deg;
    // Unit length, and always pointing downwards because dx is positive: a segment with dx 4 and
    // dy 3 gives (0.6, -0.8).
    eng::Vec2 down{dy / len, -dx / len};  // the slope's normal pointing into the ground
    // Thick enough to fill the triangle between the column's flat top and the slope, whose depth
    // never exceeds |dy|; the extra 0.2 overlaps the column.
    float slab = std::abs(dy) + 0.2f;
    eng::Vec2 mid{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    // Moving the centre half a thickness along the normal puts the slab's upper face on the
    // outline. The small extra length covers gaps where two segments meet at an angle.
    Block(gameObject(), "Slope" + n, {mid.x + down.x * slab * 0.5f, mid.y + down.y * slab * 0.5f, 0.1f},
          {len + 0.05f, slab, 1}, angle, earthColor);
    // Grass along the surface, its top on the outline.
    float g = grassThickness;
    // The lower z brings the grass in front of the earth for a camera standing at negative z.
    Block(gameObject(), "Grass" + n, {mid.x + down.x * g * 0.5f, mid.y + down.y * g * 0.5f, -0.1f},
          {len + 0.12f, g, 1}, angle, grassColor);
  }
}

void Car2dGround::Reflect(eng::TypeBuilder<Car2dGround>& t) {
  t.Field("heights", &Car2dGround::heights)
      .Field("step", &Car2dGround::step)
      .Field("bottom", &Car2dGround::bottom)
      .Field("grassThickness", &Car2dGround::grassThickness)
      .Field("grassColor", &Car2dGround::grassColor)
      .Field("earthColor", &Car2dGround::earthColor);
}

}  // namespace game
