// Every vehicle a player drives or meets, as its prefab builds it: all of it modelled by the
// kit, its body inside its collider (what the physics hits is what is seen), its tyres of
// the physics wheels' radius standing where the physics wheels touch the ground, and a
// triangle count the software rasteriser can afford.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/RegisterEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ModelShape.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/Harness.h"
#include "game/RegisterGame.h"
#include "game/core/VehicleCatalogue.h"
#include "kits/RegisterKits.h"
#include "kits/vehicles/CarController.h"
#include "kits/vehicles/MotorbikeController.h"

namespace {

struct LookCase {
  const char* prefab;
  /// A part that stands out of the collider on purpose (the motorbike's rider sits above its
  /// frame); empty: none.
  const char* outside = "";
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.prefab; }

std::string Name(const ::testing::TestParamInfo<LookCase>& info) {
  std::string n = info.param.prefab;
  std::replace(n.begin(), n.end(), '/', '_');
  return n;
}

// The catalogue's road cars, the levels' own vehicles and the cars parked in the levels.
const LookCase kVehicles[] = {
    {"vehicles/road/CityHatch"},   {"vehicles/road/Taxi"},         {"vehicles/road/Pickup"},
    {"vehicles/road/SportsCoupe"}, {"vehicles/road/DeliveryVan"},  {"vehicles/road/PoliceCruiser"},
    {"vehicles/RoadCar"},          {"vehicles/ParkingCar"},        {"missions/ParkedCar"},
    {"vehicles/FormulaCar"},       {"vehicles/ArmyTruck"},         {"vehicles/Motorbike", "Model/Rider"},
};

/// Most triangles one vehicle may draw, wheels included (about the art direction's 3000: four
/// wheels take nearly half of it).
constexpr int kTriangleBudget = 3200;

class VehicleLooks : public GameHarness, public ::testing::WithParamInterface<LookCase> {};

/// True when `t` is `root` or lies below it.
bool Under(const eng::Transform* t, const eng::Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}

/// The box a modelled part covers, in the vehicle's axes.
struct PartBox {
  const eng::MeshRenderer* part;
  eng::Vec3 lo, hi;
};

/// Every part hangs together with the first (the body) through parts whose boxes touch: a
/// spoiler, a mirror or a rider left hanging in the air is a fault a player sees at once.
void ExpectNoPartFloats(const eng::GameObject& v) {
  std::vector<PartBox> boxes;
  for (eng::MeshRenderer* r : v.GetComponentsInChildren<eng::MeshRenderer>()) {
    const eng::ModelMesh* mesh = eng::ModelLibrary::Get(r->modelId());
    if (!mesh) continue;
    PartBox b{r, {1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    const eng::Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    for (float x : {lo.x, hi.x})
      for (float y : {lo.y, hi.y})
        for (float z : {lo.z, hi.z}) {
          const eng::Vec3 p = v.transform().InverseTransformPoint(r->transform().TransformPoint({x, y, z}));
          b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
          b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
        }
    boxes.push_back(b);
  }
  if (boxes.empty()) return;
  constexpr float kTouch = 0.01f;
  auto touch = [](const PartBox& a, const PartBox& b) {
    return a.lo.x <= b.hi.x + kTouch && b.lo.x <= a.hi.x + kTouch && a.lo.y <= b.hi.y + kTouch &&
           b.lo.y <= a.hi.y + kTouch && a.lo.z <= b.hi.z + kTouch && b.lo.z <= a.hi.z + kTouch;
  };
  std::vector<bool> held(boxes.size(), false);
  std::vector<size_t> toVisit = {0};  // the parts held, from the first, whose neighbours are unseen
  held[0] = true;
  while (!toVisit.empty()) {
    const size_t i = toVisit.back();
    toVisit.pop_back();
    for (size_t j = 0; j < boxes.size(); ++j)
      if (!held[j] && touch(boxes[i], boxes[j])) held[j] = true, toVisit.push_back(j);
  }
  for (size_t j = 0; j < boxes.size(); ++j)
    EXPECT_TRUE(held[j]) << boxes[j].part->gameObject().name() << " floats: it touches no part that holds it";
}

TEST_P(VehicleLooks, IsModelledInsideItsColliderOnItsPhysicsWheels) {
  const LookCase& c = GetParam();
  std::string error;
  h.AddScene("Lot", [&](eng::Scene& scene) {
    return eng::SceneLoader::LoadSceneJson(eng::Json::parse(R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]}]})"), "Lot.json", scene, &error);
  });
  ASSERT_TRUE(h.LoadScene("Lot")) << error;
  const eng::GameObject* prefab = eng::SceneLoader::LoadPrefab(c.prefab, &error);
  ASSERT_TRUE(prefab) << error;
  eng::GameObject* v = eng::GameObject::Instantiate(prefab, {0, 0.6f, 0}, eng::Quat::Identity());
  auto* car = v->GetComponent<kits::CarController>();
  auto* bike = v->GetComponent<kits::MotorbikeController>();
  // A vehicle without a controller stands where it is placed: on the ground.
  if (!car && !bike) v->transform().SetPosition({0, 0, 0});
  h.Step(1);

  // The one solid box the physics knows the vehicle by, in the vehicle's own axes.
  eng::Vec3 lo, hi;
  int boxes = 0;
  for (eng::BoxCollider* b : v->GetComponentsInChildren<eng::BoxCollider>()) {
    if (b->isTrigger()) continue;
    ++boxes;
    const eng::Transform& bt = b->gameObject().transform();
    lo = v->transform().InverseTransformPoint(bt.TransformPoint(b->center() - b->size() * 0.5f));
    hi = v->transform().InverseTransformPoint(bt.TransformPoint(b->center() + b->size() * 0.5f));
  }
  ASSERT_EQ(boxes, 1);

  std::vector<eng::Transform*> wheels;
  for (const auto& w : car ? car->wheels : bike ? bike->wheels : std::vector<eng::Ref<eng::Transform>>{})
    wheels.push_back(w.Get());
  const eng::Transform* outside = *c.outside ? v->transform().Find(c.outside) : nullptr;
  if (*c.outside) {
    ASSERT_TRUE(outside) << c.outside;
  }

  int triangles = 0, parts = 0;
  for (eng::MeshRenderer* r : v->GetComponentsInChildren<eng::MeshRenderer>(true)) {
    const eng::ModelMesh* mesh = eng::ModelLibrary::Get(r->modelId());
    ASSERT_TRUE(mesh) << r->gameObject().name() << " is not modelled";
    triangles += mesh->triangleCount();
    ++parts;
    const eng::Transform* t = &r->transform();
    if (Under(t, outside) ||
        std::any_of(wheels.begin(), wheels.end(), [&](const eng::Transform* w) { return Under(t, w); }))
      continue;
    for (const auto& vert : mesh->vertices) {
      const eng::Vec3 p = v->transform().InverseTransformPoint(t->TransformPoint(vert.position));
      constexpr float kSlack = 0.01f;
      if (p.x < lo.x - kSlack || p.y < lo.y - kSlack || p.z < lo.z - kSlack || p.x > hi.x + kSlack ||
          p.y > hi.y + kSlack || p.z > hi.z + kSlack) {
        ADD_FAILURE() << r->gameObject().name() << " reaches out of the collider at " << p.x << ", " << p.y << ", "
                      << p.z;
        break;
      }
    }
  }
  EXPECT_GE(parts, 8) << "body, glass, lights and wheels";
  EXPECT_LE(triangles, kTriangleBudget);
  RecordProperty("triangles", triangles);

  h.RunSeconds(1.5);  // settled on its springs
  ExpectNoPartFloats(*v);
  if (!car && !bike) {
    // Parked: each tyre stands on the ground.
    int tyres = 0;
    for (eng::MeshRenderer* r : v->GetComponentsInChildren<eng::MeshRenderer>()) {
      if (r->gameObject().name() != "Tyre") continue;
      ++tyres;
      const eng::ModelMesh* tyre = eng::ModelLibrary::Get(r->modelId());
      const float lowest = r->transform().position().y - tyre->boundsMax().y * r->transform().lossyScale().y;
      EXPECT_NEAR(lowest, 0.0f, 0.03f) << r->transform().parent()->gameObject().name();
    }
    EXPECT_EQ(tyres, 4);
    return;
  }
  const kits::RaycastChassis& chassis = car ? car->chassis() : bike->chassis();
  const float radius = car ? car->tuning.wheel.radius : bike->wheel.radius;
  ASSERT_EQ(chassis.wheelCount(), static_cast<int>(wheels.size()));
  for (int i = 0; i < chassis.wheelCount(); ++i) {
    eng::Transform* wheel = wheels[static_cast<size_t>(i)];
    eng::Transform* tyreT = wheel->Find("Tyre");
    ASSERT_TRUE(tyreT) << wheel->gameObject().name();
    const eng::ModelMesh* tyre = eng::ModelLibrary::Get(tyreT->gameObject().GetComponent<eng::MeshRenderer>()->modelId());
    ASSERT_TRUE(tyre);
    const float drawn = tyre->boundsMax().y * tyreT->lossyScale().y;
    EXPECT_NEAR(drawn, radius, 0.03f * radius) << wheel->gameObject().name();
    ASSERT_TRUE(chassis.WheelOnGround(i)) << v->transform().position().y;
    const eng::Vec3 lowest = tyreT->position() - eng::Vec3::Up() * drawn;
    EXPECT_LT((lowest - chassis.ContactPoint(i)).Magnitude(), 0.03f) << wheel->gameObject().name();
  }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleLooks, ::testing::ValuesIn(kVehicles), Name);

// A car added to the catalogue joins the table above.
using VehicleLooksTable = GameHarness;

TEST_F(VehicleLooksTable, HoldsEveryRoadVehicleOfTheCatalogue) {
  std::vector<game::VehicleEntry> entries;
  std::string error;
  ASSERT_TRUE(game::VehicleCatalogue::Load(game::VehicleCatalogue::kRoadVehicles, entries, error)) << error;
  ASSERT_FALSE(entries.empty());
  for (const game::VehicleEntry& e : entries)
    EXPECT_TRUE(std::any_of(std::begin(kVehicles), std::end(kVehicles),
                            [&](const LookCase& c) { return e.Drivable == c.prefab; }))
        << e.Name << " (" << e.Drivable << ")";
}

}  // namespace
