// Path walkers and the pedestrian system in small scenes built from scene text: the spawn
// limit, leaving a spawn volume, a chain that ends, the authoring operations, the walker's stop.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "game/missions/Pedestrian.h"
#include "game/missions/PedestrianSpawner.h"
#include "game/missions/PedestrianSystemManager.h"
#include "game/missions/Waypoint.h"
#include "game/core/Waypoints.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Each test writes its own small scene as text and drives it by moving objects and stepping
// frames.
class Pedestrians : public GameHarness {
 protected:
  void Load(const std::string& text) {
    // The text is captured by value, since the builder is kept by the harness and runs when the
    // scene is loaded, not here.
    h.AddScene("Street", [text](eng::Scene& s) {
      std::string error;
      bool ok = eng::SceneLoader::LoadSceneJson(eng::Json::parse(text), "street", s, &error);
      EXPECT_TRUE(ok) << error;
      return ok;
    });
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
    ASSERT_TRUE(h.LoadScene("Street"));
  }
  int Walkers() {
    int n = 0;
    // The template is itself a Pedestrian in the scene, so it is left out by name. Copies are
    // called Walker(Clone) and add 1 each.
    for (game::Pedestrian* p : GameObject::FindObjectsOfType<game::Pedestrian>()) n += p->gameObject().name() != "Walker";
    return n;
  }
};

// Five waypoints 10 apart along X, a manager with room for three, and a pedestrian template.
std::string Street(const std::string& spawnerExtra) {
  std::string wps;
  for (int i = 0; i < 5; ++i) {
    if (i) wps += ",";
    // W0 to W3 each name the next waypoint; W4 gets no nextWaypoint, so the chain ends at x 40.
    wps += R"({"name": "W)" + std::to_string(i) + R"(", "tag": "Waypoint", "position": [)" + std::to_string(i * 10) +
           R"(, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.5},
              {"type": "Waypoint", "manager": "Manager")" +
           (i < 4 ? R"(, "nextWaypoint": "Manager/W)" + std::to_string(i + 1) + R"(")" : std::string()) + "}]}";
  }
  // The template waits at z -100, out of the spawn volume's reach, and its walkSpeed of 0 keeps
  // the copies where they appear. The extra text is spliced into the spawner's fields, so it must
  // begin with a comma or be empty.
  return R"({"objects": [
    {"name": "Walker", "tag": "Pedestrian", "position": [0, 0, -100], "components": [
       {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.3},
       {"type": "Pedestrian", "walkSpeed": 0}]},
    {"name": "Manager", "components": [{"type": "PedestrianSystemManager", "maxSpawnLimit": 3,
       "pedestrians": ["Walker"], "waypointObjects": ["Manager/W0", "Manager/W1", "Manager/W2", "Manager/W3", "Manager/W4"]}],
     "children": [)" + wps + R"(]},
    {"name": "Spawner", "position": [-20, 0, 0], "components": [
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
       {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
       {"type": "PedestrianSpawner", "pediSystemManager": "Manager")" + spawnerExtra + R"(}]}
  ]})";
}

TEST_F(Pedestrians, ASpawnVolumeSweepingFiveWaypointsSpawnsThreeAndIsFullTwice) {
  // Copies the volume leaves behind must stay, or each exit would free a place and the limit of
  // three would never be met.
  Load(Street(R"(, "destroyPediOnExit": false)"));
  GameObject* spawner = h.Find("Spawner");
  ASSERT_TRUE(spawner);
  // The volume reaches 2 either side and a waypoint 0.5, so W0 is touched from about x -2.5 to
  // 2.5. With waypoints 10 apart it meets one at a time, and by x 60 it has left W4, which ends
  // near 42.5.
  for (int x = -20; x <= 60; ++x) {
    spawner->transform().SetPosition({static_cast<float>(x), 0, 0});
    h.Step();
  }
  EXPECT_EQ(Walkers(), 3);
  // W0 to W2 use up the three places, so W3 and W4 are each refused once. More than two would mean
  // the message repeats while a waypoint stays inside.
  EXPECT_EQ(h.LogCount("FULL"), 2);
  EXPECT_EQ(h.Find("Manager")->GetComponent<game::PedestrianSystemManager>()->curPedestiansSpawned, 3);
  EXPECT_TRUE(spawner->GetComponent<game::PedestrianSpawner>()->inTriggerWaypoints.empty());  // all passed
}

TEST_F(Pedestrians, LeavingTheVolumeRemovesThePedestrianAndAnotherComesASecondLater) {
  // The spawner does not set destroyPediOnExit, so its default applies, and the single waypoint
  // gives one possible place to spawn.
  Load(R"({"objects": [
    {"name": "Walker", "tag": "Pedestrian", "position": [0, 0, -100], "components": [
       {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.3},
       {"type": "Pedestrian", "walkSpeed": 0}]},
    {"name": "Manager", "components": [{"type": "PedestrianSystemManager", "pedestrians": ["Walker"]}]},
    {"name": "W", "tag": "Waypoint", "components": [{"type": "SphereCollider", "radius": 0.5},
       {"type": "Waypoint", "manager": "Manager"}]},
    {"name": "Spawner", "position": [-20, 0, 0], "components": [
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
       {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
       {"type": "PedestrianSpawner", "pediSystemManager": "Manager"}]}]})");
  auto* manager = h.Find("Manager")->GetComponent<game::PedestrianSystemManager>();
  h.Find("Spawner")->transform().SetPosition({0, 0, 0});  // over the waypoint: one spawns
  // A few frames let the overlap be noticed and the spawn follow.
  h.Step(3);
  GameObject* first = h.Find("Walker(Clone)");
  ASSERT_TRUE(first);
  EXPECT_EQ(manager->curPedestiansSpawned, 1);
  // At z 30 the copy is far beyond the volume's edge at z 2, while the waypoint stays inside it.
  first->transform().SetPosition({0, 0, 30});  // walks out of the volume
  h.Step(3);
  EXPECT_EQ(Walkers(), 0);
  // The count has to fall with the removal, otherwise the place would stay taken.
  EXPECT_EQ(manager->curPedestiansSpawned, 0);
  // The two waits bracket the one second delay: nobody at 0.9 seconds, somebody by 1.1.
  h.RunSeconds(0.9);
  EXPECT_EQ(Walkers(), 0);
  h.RunSeconds(0.2);
  EXPECT_EQ(Walkers(), 1);  // at the waypoint still inside the volume
  EXPECT_EQ(manager->curPedestiansSpawned, 1);
}

TEST_F(Pedestrians, APedestrianWhoseChainEndsWalksStraightOn) {
  // The walker starts at the origin, 10 short of End. With radii of 1 and 0.3 they touch near z
  // 8.7, which at speed 5 takes about 1.7 seconds.
  Load(R"({"objects": [
    {"name": "End", "tag": "Waypoint", "position": [0, 0, 10], "components": [
       {"type": "SphereCollider", "isTrigger": true, "radius": 1}, {"type": "Waypoint"}]},
    {"name": "Walker", "tag": "Pedestrian", "components": [
       {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.3},
       {"type": "Pedestrian", "walkSpeed": 5, "target": "End"}]}]})");
  h.RunSeconds(2.5);
  GameObject* w = h.Find("Walker");
  // By 2.5 seconds End has been reached, and having no next waypoint it leaves the walker without
  // a target.
  EXPECT_FALSE(w->GetComponent<game::Pedestrian>()->target);
  Vec3 p = w->transform().position();
  h.RunSeconds(1);
  Vec3 step = w->transform().position() - p;
  // One second at speed 5 covers 5 along z; x staying at 0 shows that the heading is kept once the
  // target is gone.
  EXPECT_NEAR(step.z, 5, 0.05);
  EXPECT_NEAR(step.x, 0, 0.05);
}

TEST_F(Pedestrians, AuthoringKeepsTheChainALoopAndTheFirstTwoStay) {
  // Waypoints 1 and 2 already point at each other, the smallest loop. The template is inactive and
  // outside the manager, so it does not count as one of its children.
  Load(R"({"objects": [
    {"name": "Template", "active": false, "tag": "Waypoint", "components": [{"type": "Waypoint"}]},
    {"name": "Manager", "components": [{"type": "PedestrianSystemManager", "waypoint": "Template"}], "children": [
      {"name": "1", "position": [0, 0, 0], "components": [{"type": "Waypoint", "manager": "Manager", "nextWaypoint": "Manager/2"}]},
      {"name": "2", "position": [0, 0, 5], "components": [{"type": "Waypoint", "manager": "Manager", "nextWaypoint": "Manager/1"}]}]}]})");
  auto* m = h.Find("Manager")->GetComponent<game::PedestrianSystemManager>();
  // The scene text leaves waypointObjects out, so the list must be gathered from the children
  // before anything is added or removed.
  m->GetWaypoints();
  ASSERT_EQ(m->waypointObjects.size(), 2u);
  m->AddWaypoint();
  ASSERT_EQ(m->waypointObjects.size(), 3u);
  GameObject* third = m->waypointObjects[2].Get();
  EXPECT_EQ(third->name(), "3");
  // The new waypoint repeats the last step: from z 0 to 5 is 5, so the third lands at 10.
  EXPECT_LT(Vec3::Distance(third->transform().position(), {0, 0, 10}), 1e-4f);
  // Goes through the list at each call, so an index is good only while that waypoint exists; wp(2)
  // must not be used after the removal.
  auto wp = [&](int i) { return m->waypointObjects[i]->GetComponent<game::Waypoint>(); };
  EXPECT_EQ(wp(1)->nextWaypoint.Get(), wp(2));
  // The third is put between the second and the first: 1 to 2 to 3 and back to 1.
  EXPECT_EQ(wp(2)->nextWaypoint.Get(), wp(0));
  EXPECT_EQ(wp(2)->manager.Get(), m);

  m->RemoveLastWaypoint();
  EXPECT_EQ(m->waypointObjects.size(), 2u);
  EXPECT_FALSE(h.Find("Manager/3")) << "gone at once, not at the end of the frame";
  EXPECT_EQ(m->transform().childCount(), 2);
  // Removing the last one must join its predecessor to the first again, or the loop would end in a
  // missing waypoint.
  EXPECT_EQ(wp(1)->nextWaypoint.Get(), wp(0));
  // Only two are left now, so this call is refused with a message and the list stays as it was.
  m->RemoveLastWaypoint();
  EXPECT_TRUE(h.LogContains("Not allowed to destroy first two waypoints."));
  EXPECT_EQ(m->waypointObjects.size(), 2u);
}

TEST_F(Pedestrians, AStoppedWalkerStaysAndARunningOneMovesAtItsSpeed) {
  // current is 1, so the walker heads for B, 100 away. At speed 3 it cannot arrive during the
  // test, and one second brings it to z 3.
  Load(R"({"objects": [
    {"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 100]},
    {"name": "Walker", "components": [{"type": "Waypoints", "waypoints": ["A", "B"], "current": 1, "speed": 3}]}]})");
  auto* w = h.Find("Walker")->GetComponent<game::Waypoints>();
  h.RunSeconds(1);
  EXPECT_NEAR(w->transform().position().z, 3, 0.1);
  w->stopMove = true;
  // The position is taken after the stop is set, so any further movement shows up in the distance.
  Vec3 p = w->transform().position();
  h.RunSeconds(1);
  EXPECT_LT(Vec3::Distance(w->transform().position(), p), 1e-5f);
}

}  // namespace
