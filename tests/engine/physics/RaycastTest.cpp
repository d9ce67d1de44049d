// Ray casts, cameras and picking: the camera's projection and its rays agree on every screen
// shape, and a tap (real or scripted) reaches the collider it is aimed at.
#include "PhysicsFixture.h"

#include "engine/core/Screen.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Picking.h"
#include "engine/testing/ScriptRunner.h"

namespace eng::test {
namespace {

// Runs ray queries, camera projection and pointer picking against small scenes that each test
// builds with the fixture's box, body and camera builders. The ray tests ask Physics straight
// after a scene change, often without stepping a frame, so the answers have to reflect the objects
// as they stand at that moment. The parameterised camera suite carries world points to pixels, to
// rays and back again, and the picking tests go on from a pixel to the collider under it. Screen
// orientation is set through static calls, so a test that changes it puts landscape back at its
// end.
class Rays : public PhysicsTest {};

TEST_F(Rays, ARayThroughTheScreenCentreHitsTheCubeAndMissesItWhenInactive) {
  MainCamera({0, 0, -10}, Vec3::Forward());
  GameObject* cube = Box("Cube", {0, 0, 0});
  Vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
  RaycastHit hit;
  ASSERT_TRUE(Picking::PickAt(centre, hit));
  EXPECT_EQ(hit.collider, cube->GetComponent<Collider>());
  EXPECT_EQ(hit.transform, &cube->transform());
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  // The cube's front face at z -0.5 is 9.5 from the camera at z -10; the ray starts 0.3 further
  // on, which leaves 9.2.
  EXPECT_NEAR(hit.distance, 9.5f - 0.3f, 1e-3f) << "measured from the near plane, where the ray starts";

  // No frame runs between the switch and the pick, so the query cannot rely on a later physics
  // step to drop or restore the collider.
  cube->SetActive(false);
  EXPECT_FALSE(Picking::PickAt(centre, hit));
  cube->SetActive(true);
  EXPECT_TRUE(Picking::PickAt(centre, hit)) << "a query right after a change sees it";
}

TEST_F(Rays, TriggersAndIgnoredLayersAreLeftOutUnlessAskedFor) {
  // The three boxes stand in line on the ray, with front faces at z -4, -0.5 and 2.5. The nearest
  // box that passes the filters wins, so the name in the hit tells which filter applied.
  Box("Zone", {0, 0, -3}, {2, 2, 2}, true);
  GameObject* hidden = Box("Hidden", {0, 0, 0});
  hidden->SetLayer(LayerMask::kIgnoreRaycast);
  GameObject* back = Box("Back", {0, 0, 3});
  // The name has to be given to layer 8 before NameToLayer and GetMask can find it.
  LayerMask::SetLayerName(8, "Cars");
  back->SetLayer(LayerMask::NameToLayer("Cars"));

  Ray ray({0, 0, -10}, Vec3::Forward());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Back") << "zone and ignored layer are skipped";
  // The trigger argument decides for this one call; the layer mask is the default one, so the
  // hidden box is still left out.
  ASSERT_TRUE(Physics::Raycast(ray, hit, kInfinity, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
  // From here on, calls that pass no trigger argument count triggers, which also affects the
  // RaycastAll below.
  Physics::SetQueriesHitTriggers(true);
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
  // An explicit Ignore wins over the global switch just turned on. The zone drops out, and with
  // all layers allowed the hidden box is the next in line.
  ASSERT_TRUE(Physics::Raycast(ray, hit, kInfinity, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Hidden");
  // None of the three boxes is on this mask's layer, so the ray passes through them all.
  EXPECT_FALSE(Physics::Raycast(ray, hit, kInfinity, LayerMask::GetMask({"Water"})));
  ASSERT_TRUE(Physics::Raycast(ray, hit, kInfinity, LayerMask::GetMask({"Cars"})));
  EXPECT_EQ(hit.collider->gameObject().name(), "Back");

  // No trigger argument is passed, so the global switch lets the zone in and the count is 3. Hits
  // come nearest first: distances 6, 9.5 and 12.5.
  auto all = Physics::RaycastAll(ray, kInfinity, Physics::kAllLayers);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->gameObject().name(), "Zone");
  EXPECT_EQ(all[2].collider->gameObject().name(), "Back");
  EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(Rays, BoundedRaysStopAtTheirLength) {
  Box("Wall", {0, 0, 10});
  struct Case {
    float length;
    bool hits;
  };
  // The wall's near face is at z 9.5, so 9.4 falls just short and 9.6 just reaches it. A length of
  // 0 finds nothing.
  for (Case c : {Case{9.4f, false}, Case{9.6f, true}, Case{kInfinity, true}, Case{0, false}}) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, Vec3::Forward(), c.length), c.hits);
  }
  RaycastHit far;
  // Far from everything the unlimited ray still hits precisely.
  GameObject* distant = Box("Distant", {0, 0, 5000});
  // Starting at z 11 puts the ray beyond the wall's far face at 10.5, so only the distant box lies
  // ahead. Floats near 5000 are about 0.0005 apart, hence the wider tolerance on the hit point.
  ASSERT_TRUE(Physics::Raycast({0, 0, 11}, Vec3::Forward(), far));
  EXPECT_EQ(far.collider, distant->GetComponent<Collider>());
  EXPECT_NEAR(far.point.z, 4999.5f, 1e-2f);
}

TEST_F(Rays, HitsOnAPartOfABodyNameThePartAndTheBody) {
  GameObject* car = GameObject::Create("Car");
  Rigidbody* rb = Body(car, true);
  GameObject* front = Box("Front", {0, 0, 1});
  front->transform().SetParent(&car->transform());
  GameObject* rear = Box("Rear", {0, 0, -1});
  rear->transform().SetParent(&car->transform());
  RaycastHit hit;
  // The rear box covers z -1.5 to -0.5 and the front one 0.5 to 1.5, so a ray down at z -1 can
  // meet only the rear.
  ASSERT_TRUE(Physics::Raycast({0, 5, -1}, Vec3::Down(), hit));
  EXPECT_EQ(hit.collider, rear->GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody, rb);
  // The hit's transform is that of the body's object, not of the part; code that needs the part
  // has to go through the collider.
  EXPECT_EQ(hit.transform, &car->transform());
  car->transform().SetPosition({10, 0, 0});  // moved by a script: queries see the new place
  // Both parts moved with their parent: the old spot is empty and the front box is now at (10, 0,
  // 1). No step has run since the move.
  EXPECT_FALSE(Physics::Raycast({0, 5, -1}, Vec3::Down(), hit));
  ASSERT_TRUE(Physics::Raycast({10, 5, 1}, Vec3::Down(), hit));
  EXPECT_EQ(hit.collider, front->GetComponent<Collider>());
}

TEST_F(Rays, AMeshRoadIsHitOnItsTriangles) {
  GameObject* road = GameObject::Create("Road");
  auto* mesh = road->AddComponent<MeshCollider>();
  // The slab's top is at y 0 and it ends at z 25, where the ramp begins, so the ray at z 5 meets
  // flat road.
  mesh->AddBox({0, -0.5f, 0}, {4, 1, 50});
  mesh->AddBox({0, 0.5f, 30}, {4, 1, 10}, Quat::Euler(-10, 0, 0));  // a ramp
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 5}, Vec3::Down(), hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_EQ(hit.collider, mesh);
  // Bad meshes are refused and the road keeps its triangles.
  EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}}, {0, 0, 1}));
  // With a single vertex the only valid index is 0, so the index 1 makes SetMesh return false and
  // log the reason.
  EXPECT_TRUE(h.LogContains("triangle index 1 is outside the 1 vertices"));
  EXPECT_TRUE(Physics::Raycast({0, 10, 5}, Vec3::Down(), hit));

  // A crate dropped on the road rests on it.
  GameObject* crate = Box("Crate", {0, 3, 0});
  Body(crate);
  h.RunSeconds(2);
  // A unit crate resting on the road's top at y 0 has its centre at 0.5.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

// --- Cameras -----------------------------------------------------------------

struct ViewCase {
  const char* name;
  ScreenOrientation orientation;
  bool orthographic;
  // Fractions of the screen in the order x, y, width, height: {0.5, 0.25, 0.5, 0.5} is the right
  // half, from a quarter to three quarters of the height.
  ViewportRect rect;
};

class CameraViews : public PhysicsTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CameraViews, WorldToScreenAndScreenToRayAgree) {
  const ViewCase& c = GetParam();
  // The orientation comes first, because the pixel rectangle and the aspect read below depend on
  // the screen's shape.
  Screen::SetOrientation(c.orientation);
  Camera* cam = MainCamera({3, 8, -12}, Vec3{-0.2f, -0.5f, 1});
  cam->SetOrthographic(c.orthographic);
  cam->SetRect(c.rect);
  // x and y hold the corner of the camera's rectangle in pixels, z its width and w its height.
  Vec4 px = cam->pixelRect();
  ASSERT_EQ(Screen::portrait(), c.orientation == ScreenOrientation::Portrait);
  EXPECT_NEAR(cam->aspect(), px.z / px.w, 1e-6f);
  EXPECT_EQ(Screen::width() > Screen::height(), !Screen::portrait());

  // The view matrix is applied first and the projection second, so one product takes a world point
  // to clip space.
  const Mat4 viewProj = cam->projectionMatrix() * cam->viewMatrix();
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2, 1, 3}, Vec3{-3, 2, -1}, Vec3{1, -1, 6}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
    // x and y are pixels and z is the depth in front of the camera. The depth is what lets
    // ScreenToWorldPoint undo the projection further down.
    Vec3 s = cam->WorldToScreenPoint(p);
    ASSERT_GT(s.z, 0.0f) << "in front of the camera";
    // The matrices the renderer uses put the point at the same pixel.
    Vec4 clip = viewProj.Multiply({p.x, p.y, p.z, 1});
    // Dividing by w gives -1 to 1, halving and shifting gives 0 to 1, and the rectangle's size and
    // corner turn that into pixels. A clip x of 0 lands on px.x + px.z / 2, the middle.
    EXPECT_NEAR(px.x + (clip.x / clip.w * 0.5f + 0.5f) * px.z, s.x, 1e-2f);
    EXPECT_NEAR(px.y + (clip.y / clip.w * 0.5f + 0.5f) * px.w, s.y, 1e-2f);
    // The ray through that pixel passes through the point.
    Ray ray = cam->ScreenPointToRay({s.x, s.y});
    Vec3 toP = p - ray.origin;
    // Taking away the part of toP that runs along the ray leaves the part at right angles to it,
    // whose length is the point's distance from the ray. This holds only for a direction of unit
    // length.
    Vec3 off = toP - ray.direction * Vec3::Dot(toP, ray.direction);
    EXPECT_LT(off.Magnitude(), 2e-3f);
    // And the depth brings it back.
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_LT(Vec3::Distance(back, p), 2e-3f);
  }
  // The camera's axis meets the middle of its rectangle.
  Vec3 mid = cam->WorldToScreenPoint(cam->transform().position() + cam->transform().forward() * 5);
  EXPECT_NEAR(mid.x, px.x + px.z / 2, 1e-2f);
  EXPECT_NEAR(mid.y, px.y + px.w / 2, 1e-2f);
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
}

// The inset case places its rectangle away from the screen's corner, so it shows whether
// projection and rays both add the offset. Each case's name becomes part of its test's name.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CameraViews,
    ::testing::Values(ViewCase{"LandscapePerspective", ScreenOrientation::LandscapeLeft, false, {}},
                      ViewCase{"PortraitPerspective", ScreenOrientation::Portrait, false, {}},
                      ViewCase{"LandscapeOrthographic", ScreenOrientation::LandscapeLeft, true, {}},
                      ViewCase{"PortraitOrthographic", ScreenOrientation::Portrait, true, {}},
                      ViewCase{"PortraitInsetViewport", ScreenOrientation::Portrait, false, {0.5f, 0.25f, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rays, TheFieldOfViewIsVerticalOnEveryScreenShape) {
  Camera* cam = MainCamera({0, 0, 0}, Vec3::Forward());
  cam->SetFieldOfView(90);
  // The same angle has to reach the top edge in both orientations. If it were measured across the
  // width, or along the longer side, the point would miss the edge in at least one of them.
  for (ScreenOrientation o : {ScreenOrientation::LandscapeLeft, ScreenOrientation::Portrait}) {
    Screen::SetOrientation(o);
    // At depth 1, 45 degrees up is the top edge of the screen.
    Vec3 top = cam->WorldToScreenPoint({0, 1, 1});
    EXPECT_NEAR(top.y, static_cast<float>(Screen::height()), 1e-2f);
    EXPECT_NEAR(top.x, Screen::width() / 2.0f, 1e-2f);
  }
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
}

TEST_F(Rays, TheMainCameraIsTheEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
  Camera* cam = MainCamera({0, 0, 0}, Vec3::Forward());
  EXPECT_EQ(Camera::main(), cam);
  // The component's enabled flag and the object's active flag are separate switches, and either
  // one alone is enough to take the camera out.
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  cam->SetEnabled(true);
  cam->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  cam->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), cam);
  // The untagged camera counts here as well; the tag matters only for main().
  EXPECT_EQ(Camera::allCameras().size(), 2u);
}

// --- Picking and scripts ------------------------------------------------------

/// Picks under the pointer when a press begins, as the parking-jam picker does.
class Picker : public Component {
 public:
  // Adds one entry per press, in the order of the presses. A press held over several frames is
  // recorded once, and one that hits nothing adds "-", so the list still lines up with the taps.
  void Update() override {
    if (!Picking::PointerPressedThisFrame()) return;
    RaycastHit hit;
    picked.push_back(Picking::PickUnderPointer(hit) ? hit.collider->gameObject().name() : "-");
  }
  std::vector<std::string> picked;
};

TEST_F(Rays, ScriptedTapsAimThroughTheMainCamera) {
  Screen::SetOrientation(ScreenOrientation::Portrait);
  MainCamera({0, 20, 0}, Vec3::Down())->SetOrthographic(true);
  Box("Car1", {-2, 0, 2});
  GameObject* car2 = Box("Car2", {2, 0, -4}, {1, 1, 3});
  GameObject::Create("Pole")->transform().SetPosition({0, 40, 0});  // above the camera
  auto* picker = GameObject::Create("Picker")->AddComponent<Picker>();

  // The point has a value only when the camera can see the object. It is the projected centre of
  // the collider's bounds, which the next lines work out by hand.
  auto where = Picking::ScreenPointOf(*car2);
  ASSERT_TRUE(where.has_value());
  Camera* cam = Camera::main();
  Vec3 expected = cam->WorldToScreenPoint(car2->GetComponent<Collider>()->bounds().center);
  EXPECT_NEAR(where->x, expected.x, 1e-3f);
  EXPECT_NEAR(where->y, expected.y, 1e-3f);

  // A tap takes either an object's name after @ or plain pixel coordinates. Pixel 5, 5 is near a
  // corner of the screen, away from both cars, so the third entry is "-".
  ScriptResult r = ScriptRunner(h).Run("tap @Car2\ntap @Car1\ntap 5 5\n", "pick.script");
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(picker->picked, (std::vector<std::string>{"Car2", "Car1", "-"}));

  // The pole is at y 40 and the camera looks down from y 20, so the pole is behind it. The script
  // fails, and its message has to name the object.
  r = ScriptRunner(h).Run("tap @Pole\n", "pick.script");
  EXPECT_FALSE(r.ok) << "an object the camera cannot see has no point to tap";
  EXPECT_NE(r.message.find("Pole"), std::string::npos) << r.message;

  // The first touch picks too.
  h.TouchBegin(0, *where);
  // The picker reads the touch in its Update, so a frame must run while the finger is down. The
  // cars and the camera have not moved, so the earlier point is still good.
  h.Step();
  h.TouchEnd(0);
  h.Step();
  EXPECT_EQ(picker->picked.back(), "Car2");
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
}

TEST_F(Rays, PressesTakenByTheInterfaceAreNotPicked) {
  MainCamera({0, 0, -10}, Vec3::Forward());
  Box("Cube", {0, 0, 0});
  RaycastHit hit;
  // No button is pressed: PickUnderPointer needs only the pointer's position, which takes effect
  // with the step.
  h.MouseMove({Screen::width() / 2.0f, Screen::height() / 2.0f});
  h.Step();
  EXPECT_TRUE(Picking::PickUnderPointer(hit));
  // The pointer is still over the cube; the flag alone turns the pick into a miss.
  Input::SetPointerOverUI(true);
  EXPECT_FALSE(Picking::PickUnderPointer(hit));
}

TEST_F(Rays, RaysMeetBoxesExactlyHoweverLargeTheyAre) {
  // A ground box of every size, a tilted one and one on a body: every ray lands on the
  // surface to the millimetre, with the face's normal.
  struct Case {
    float size;
    Vec3 euler;
    bool onBody;
  } cases[] = {{10, {}, false}, {600, {}, false}, {3000, {}, false}, {2000, {0, 0, 20}, false}, {800, {}, true}};
  for (const Case& c : cases) {
    GameObject* g = Box("Ground", {0, -0.5f, 0}, {c.size, 1, c.size});
    g->transform().SetEulerAngles(c.euler);
    if (c.onBody) Body(g, true);
    h.Step();
    // Taken from the box after rotation, so the checks below also hold for the one tilted by 20
    // degrees.
    Vec3 up = g->transform().up();
    int wrong = 0;
    for (int i = 0; i < 100; ++i) {
      // A grid of 10 by 10 starts: i % 10 picks the column, i / 10 the row and i % 7 the height,
      // from 1.0 to 1.6. Even the tilted top face stays below about 0.76 within the grid, so every
      // ray starts above the box.
      Vec3 p{(i % 10) * 0.37f - 2, 1.0f + (i % 7) * 0.1f, (i / 10) * 0.41f - 2};
      RaycastHit hit;
      if (!Physics::Raycast(p, Vec3::Down(), hit, 20.0f)) { ++wrong; continue; }
      // The hit's distance from the box's centre along its up axis, less half the thickness of 1,
      // is 0 on the top face whatever the tilt.
      float off = Vec3::Dot(hit.point - g->transform().position(), up) - 0.5f;  // from the top face
      if (std::fabs(off) > 0.001f || Vec3::Dot(hit.normal, up) < 0.999f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "box of " << c.size << " m";
    // A ray that starts inside the box does not hit it.
    EXPECT_FALSE(Physics::Raycast(g->transform().position(), Vec3::Down(), 0.4f)) << "box of " << c.size << " m";
    // All the grounds share one place, so the old one is destroyed and a frame is run before the
    // next is built.
    GameObject::Destroy(g);
    h.Step();
  }
}

}  // namespace
}  // namespace eng::test
