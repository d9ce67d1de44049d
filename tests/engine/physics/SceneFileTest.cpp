// Physics components read from scene files with their fields, and copied by Instantiate.
#include "PhysicsFixture.h"

#include "engine/core/SceneLoader.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace eng::test {
namespace {

// Loads scenes from JSON text and checks that the physics components and cameras in them end up as
// the file says. Load turns the text into a scene under a fresh name, loads it through the harness
// and hands back the loader's error, and the tests then read the components through their getters.
// Where a getter alone would prove little, the world runs for two seconds or is hit with rays.
// Rejected files are checked by their error text and by what remains of the scene. The last test
// builds its objects in code and checks a copy made by Instantiate.
class SceneFiles : public PhysicsTest {
 protected:
  bool Load(const std::string& text, std::string* error = nullptr) {
    Json doc = Json::parse(text);
    std::string err;
    // The counter gives each call its own name, Level0, Level1 and so on, so one test can load
    // several scenes into the same harness.
    const std::string name = "Level" + std::to_string(loads++);
    // The builder holds its own copy of doc but only a reference to err, which ends with this
    // call. Each name is therefore loaded just once, by the next line, while err is still alive.
    h.AddScene(name, [doc, &err](Scene& s) { return SceneLoader::LoadSceneJson(doc, "level.json", s, &err); });
    bool ok = h.LoadScene(name);
    if (error) *error = err;
    return ok;
  }
  int loads = 0;
};

TEST_F(SceneFiles, FieldsOfEveryPhysicsTypeAreRead) {
  std::string error;
  // Vectors are given both as arrays and as objects with x, y and z, and both forms must be read.
  // Chassis names Wheel before that object is listed, so the reference has to be found among later
  // objects too. The positions fit together: the chassis anchor is at 1.2 - 0.7 = 0.5, the wheel's
  // centre, and a wheel of radius 0.5 there just touches the road, whose top is at -0.5 + 0.5 = 0.
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Crate", "position": [0, 4, 0], "components": [
      {"type": "BoxCollider", "size": {"x": 2, "y": 2, "z": 2}, "friction": 0.2},
      {"type": "Rigidbody", "mass": 3, "drag": 0.5, "constraints": "FreezeRotation", "useGravity": true}]},
    {"name": "Zone", "tag": "Finish", "position": [5, 0, 0], "components": [
      {"type": "SphereCollider", "radius": 2, "isTrigger": true}]},
    {"name": "Pole", "position": [-5, 1, 0], "components": [
      {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2}]},
    {"name": "Ramp", "components": [{"type": "MeshCollider",
      "vertices": [[0, 0, 10], [4, 0, 10], [0, 2, 14]], "triangles": [0, 2, 1]}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -20], "components": [
      {"type": "Camera", "fieldOfView": 40, "orthographic": false, "nearClipPlane": 0.5,
       "rect": {"x": 0, "y": 0, "width": 0.5, "height": 1}, "depth": 2, "clearFlags": "SolidColor"}]},
    {"name": "Chassis", "position": [100, 1.2, 0], "components": [
      {"type": "BoxCollider2D", "size": [3, 0.6]},
      {"type": "Rigidbody2D", "mass": 2},
      {"type": "WheelJoint2D", "connectedBody": "Wheel", "anchor": [0, -0.7], "useMotor": true,
       "motor": {"motorSpeed": 500, "maxMotorTorque": 800}, "suspension": {"frequency": 4}}]},
    {"name": "Wheel", "position": [100, 0.5, 0], "components": [
      {"type": "CircleCollider2D", "radius": 0.5, "friction": 1}, {"type": "Rigidbody2D", "mass": 0.5}]},
    {"name": "Road2D", "position": [100, -0.5, 0], "components": [{"type": "BoxCollider2D", "size": [200, 1]}]}
  ]})",
                   &error))
      << error;
  auto* crate = h.Find("Crate");
  auto* rb = crate->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass(), 3.0f);
  EXPECT_EQ(rb->drag(), 0.5f);
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(crate->GetComponent<BoxCollider>()->size(), (Vec3{2, 2, 2}));
  EXPECT_FLOAT_EQ(crate->GetComponent<BoxCollider>()->friction(), 0.2f);
  // Asked for by the base type, so the lookup must also find the derived SphereCollider.
  EXPECT_TRUE(h.Find("Zone")->GetComponent<Collider>()->isTrigger());
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView(), 40.0f);
  EXPECT_EQ(cam->nearClipPlane(), 0.5f);
  EXPECT_EQ(cam->rect().width, 0.5f);
  EXPECT_EQ(cam->clearFlags(), CameraClearFlags::SolidColor);
  auto* joint = h.Find("Chassis")->GetComponent<WheelJoint2D>();
  EXPECT_EQ(joint->connectedBody(), h.Find("Wheel")->GetComponent<Rigidbody2D>());
  EXPECT_EQ(joint->motor().motorSpeed, 500.0f);
  EXPECT_EQ(joint->suspension().frequency, 4.0f);
  EXPECT_EQ(joint->suspension().dampingRatio, 0.7f) << "missing keys keep their defaults";

  // The crate's underside starts at 4 - 1 = 3 m above the ground's top at y = 0, so two seconds
  // are enough to fall and settle with its centre at 1.
  h.RunSeconds(2);
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.03f) << "a 2 m crate rests on the ground";
  RaycastHit hit;
  // The pole is centred at z = 0 and 3 m long, so along Z it begins at -1.5. Standing upright it
  // would be met only at its radius, z = -0.25, which is how the hit point proves that direction
  // was read.
  ASSERT_TRUE(Physics::Raycast({-5, 1, -5}, Vec3::Forward(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Pole") << "the capsule lies along Z";
  EXPECT_NEAR(hit.point.z, -1.5f, 1e-3f);
  // At z = 11 the ray is past the ground's edge at z = 10, so only the ramp lies below. The
  // triangle order 0, 2, 1 gives an edge cross product of (0, 16, -8), which faces up towards the
  // ray.
  ASSERT_TRUE(Physics::Raycast({1, 10, 11}, Vec3::Down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ramp");
  EXPECT_GT(h.Find("Chassis")->transform().position().x, 101.0f) << "the file's motor drives the car";
}

TEST_F(SceneFiles, WrongValuesAreLoadErrorsThatNameTheField) {
  // The component text is pasted into the components array as it stands, so one case may hold two
  // components separated by a comma. The expected text only has to occur somewhere in the error.
  struct Case {
    const char* component;
    const char* expected;
  };
  // The first cases have a wrong type, an unknown name or an unknown key; the later ones are well
  // formed but refused by value. The three mesh cases differ: index 3 with only three vertices,
  // two indices that make no whole triangle, and indices with no vertices at all. The
  // connectedBody case points the joint at the body on its own object.
  const Case cases[] = {
      {R"({"type": "BoxCollider", "size": "big"})", "BoxCollider.size"},
      {R"({"type": "Rigidbody", "mass": true})", "Rigidbody.mass"},
      {R"({"type": "Rigidbody", "constraints": "FreezeEverything"})", "Rigidbody.constraints"},
      {R"({"type": "SphereCollider", "radious": 1})", "unknown field 'radious'"},
      {R"({"type": "WheelJoint2D", "motor": {"motorSpeed": "fast"}})", "WheelJoint2D.motor"},
      // Values the setters refuse are refused from files too.
      {R"({"type": "Rigidbody", "mass": 0})", "field 'Rigidbody.mass': value 0 is refused"},
      {R"({"type": "Rigidbody2D", "mass": -2})", "field 'Rigidbody2D.mass': value -2 is refused"},
      {R"({"type": "CapsuleCollider", "direction": 3})", "field 'CapsuleCollider.direction': value 3 is refused"},
      {R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 1]]})", "field 'PolygonCollider2D.points'"},
      {R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 3]})",
       "field 'MeshCollider.triangles': value [0,1,3] is refused"},
      {R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1]})",
       "field 'MeshCollider.triangles'"},
      {R"({"type": "MeshCollider", "triangles": [0, 1, 2]})", "field 'MeshCollider.triangles'"},
      {R"({"type": "WheelJoint2D", "motor": {"maxMotorTorque": -5}})", "field 'WheelJoint2D.motor'"},
      {R"({"type": "WheelJoint2D", "suspension": {"frequency": -1}})", "field 'WheelJoint2D.suspension'"},
      {R"({"type": "Rigidbody2D"}, {"type": "WheelJoint2D", "connectedBody": "A"})", "field 'WheelJoint2D.connectedBody'"},
      {R"({"type": "Camera", "nearClipPlane": 0})", "field 'Camera.nearClipPlane'"},
      {R"({"type": "Camera", "farClipPlane": -1})", "field 'Camera.farClipPlane'"},
      {R"({"type": "Camera", "orthographicSize": 0})", "field 'Camera.orthographicSize'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    std::string error;
    EXPECT_FALSE(Load(std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}", &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("'A'"), std::string::npos) << error;
    // Searching backwards from position 0 can only match at the very start, so this checks a
    // prefix: the file name that Load passes to the loader.
    EXPECT_EQ(error.rfind("level.json: ", 0), 0u) << error;
  }
}

TEST_F(SceneFiles, ValuesFromFilesFollowTheSettersRules) {
  std::string error;
  // Unlike the refused values of the test before, these are brought into range and the load
  // succeeds: drag -4 becomes 0, bounciness 2.5 becomes 1, a field of view of 500 becomes 179. The
  // rect starts at 0.5, which leaves 1 - 0.5 = 0.5 of its width of 0.9.
  ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "components": [
      {"type": "Rigidbody", "mass": 3, "drag": -4},
      {"type": "SphereCollider", "bounciness": 2.5, "friction": -1},
      {"type": "Camera", "fieldOfView": 500, "rect": {"x": 0.5, "width": 0.9}, "nearClipPlane": 1500,
       "farClipPlane": 3000},
      {"type": "MeshCollider", "convex": true, "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]}]}]})",
                   &error))
      << error;
  GameObject* a = GameObject::Find("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetComponent<Rigidbody>()->mass(), 3.0f);
  EXPECT_EQ(a->GetComponent<Rigidbody>()->drag(), 0.0f);
  EXPECT_EQ(a->GetComponent<SphereCollider>()->bounciness(), 1.0f);
  EXPECT_EQ(a->GetComponent<SphereCollider>()->friction(), 0.0f);
  EXPECT_EQ(a->GetComponent<Camera>()->fieldOfView(), 179.0f);
  EXPECT_FLOAT_EQ(a->GetComponent<Camera>()->rect().width, 0.5f) << "clipped to the screen as SetRect does";
  EXPECT_EQ(a->GetComponent<Camera>()->nearClipPlane(), 1500.0f) << "beyond the default far plane, before the file's";
  EXPECT_EQ(a->GetComponent<Camera>()->farClipPlane(), 3000.0f);
  EXPECT_TRUE(a->GetComponent<MeshCollider>()->convex());
  // The count is of indices, so one triangle gives 3.
  EXPECT_EQ(a->GetComponent<MeshCollider>()->triangles().size(), 3u);
}

TEST_F(SceneFiles, ABodyWithARefusedMassNeverJoinsTheWorld) {
  // Before setters guarded file values, a mass of 0 loaded and the first impulse divided by it.
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Keep"}]})"));
  std::string error;
  EXPECT_FALSE(Load(R"({"objects": [{"name": "Crate", "components": [
      {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 0}]}]})", &error));
  // The failed load must change nothing: the scene loaded first is still current, and no
  // half-built Crate can be found.
  EXPECT_NE(error.find("Rigidbody.mass"), std::string::npos) << error;
  EXPECT_TRUE(GameObject::Find("Keep")) << "the current scene stays";
  EXPECT_FALSE(GameObject::Find("Crate"));
}

TEST_F(SceneFiles, InstantiatedBodiesKeepTheirFields) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* original = Box("Crate", {0, 50, 0}, {1, 3, 1});
  Body(original)->SetMass(5);
  // Switched off before it is copied, so the template takes no part in the simulation. The copy is
  // then switched on by hand.
  original->SetActive(false);
  GameObject* copy = GameObject::Instantiate(original, {3, 5, 0}, Quat::Identity());
  copy->SetActive(true);
  EXPECT_EQ(copy->GetComponent<Rigidbody>()->mass(), 5.0f);
  h.RunSeconds(2);
  // The box is 3 m tall and the ground's top is at 0, so it rests with its centre at 1.5.
  EXPECT_NEAR(copy->transform().position().y, 1.5f, 0.05f);
  EXPECT_EQ(original->transform().position().y, 50.0f) << "the inactive template stays out of the world";
}

}  // namespace
}  // namespace eng::test
