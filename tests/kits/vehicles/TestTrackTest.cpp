// The test track scene as shipped: the vehicle key hands each kind over in turn with its own
// camera and controls, the on-screen accelerate button drives the car, and the autopilot goes
// round the track's closed loop.
#include "VehicleFixture.h"

#include "engine/core/Automation.h"
#include "engine/testing/ScriptRunner.h"
#include "kits/vehicles/Autopilot.h"
#include "kits/vehicles/MotorbikeController.h"
#include "kits/vehicles/VehicleSwitcher.h"

namespace kits::test {
namespace {

class TestTrack : public VehicleTest {
 protected:
  TestTrack() {
    h.AddSceneFile("VehicleTestTrack", "VehicleTestTrack.json");
    EXPECT_TRUE(h.LoadScene("VehicleTestTrack"));
    h.Step();
  }
  CarController* CarNamed(const std::string& name) { return h.Find(name)->GetComponent<CarController>(); }
};

TEST_F(TestTrack, TheVehicleKeyHandsEachKindOverWithItsCameraAndControls) {
  auto* switcher = eng::GameObject::FindObjectOfType<VehicleSwitcher>();
  ASSERT_NE(switcher, nullptr);
  ASSERT_GE(switcher->vehicles.size(), 5u);
  EXPECT_EQ(CarKit::PlayerVehicle(), CarNamed("RoadCar"));
  EXPECT_TRUE(h.Find("RoadCarRig")->activeInHierarchy());
  EXPECT_TRUE(h.Find("Canvas/CarControls")->activeInHierarchy());
  h.PressKey("Tab");
  EXPECT_EQ(CarKit::PlayerVehicle(), CarNamed("FormulaCar"));
  EXPECT_FALSE(h.Find("RoadCarRig")->activeInHierarchy());
  EXPECT_TRUE(h.Find("FormulaCarRig")->activeInHierarchy());
  EXPECT_TRUE(h.Find("Canvas/CarControls")->activeInHierarchy());  // shared by the cars
  for (int i = 0; i < 3; ++i) h.PressKey("Tab");
  auto* bike = h.Find("Motorbike")->GetComponent<MotorbikeController>();
  EXPECT_TRUE(bike->activeControl);
  EXPECT_EQ(CarKit::PlayerVehicle(), nullptr);
  h.HoldKey("W", true);
  h.RunSeconds(3);
  EXPECT_GT(bike->ForwardSpeed(), 8.0f);
  EXPECT_NEAR(CarNamed("RoadCar")->ForwardSpeed(), 0.0f, 0.2f);  // the others stand still
  h.HoldKey("W", false);
  h.PressKey("Tab");
  EXPECT_FALSE(bike->activeControl);
}

TEST_F(TestTrack, HoldingTheOnScreenAccelerateButtonDrivesTheCar) {
  auto point = eng::Automation::ScreenPointOf(*h.Find("Canvas/CarControls/Accelerate"));
  ASSERT_TRUE(point);
  CarController* car = CarNamed("RoadCar");
  h.MouseDown(*point);
  h.RunSeconds(2);
  EXPECT_GT(car->ForwardSpeed(), 5.0f);
  h.MouseUp();
  float coasting = car->ForwardSpeed();
  h.RunSeconds(1);
  EXPECT_LT(car->ForwardSpeed(), coasting);
  // A finger on "steer right" and another on "accelerate" at once.
  auto right = eng::Automation::ScreenPointOf(*h.Find("Canvas/CarControls/SteerRight"));
  ASSERT_TRUE(right);
  h.TouchBegin(0, *right);
  h.TouchBegin(1, *point);
  float yaw = car->transform().eulerAngles().y;
  h.RunSeconds(1);
  EXPECT_GT(std::remainder(car->transform().eulerAngles().y - yaw, 360.0f), 10.0f);
  h.TouchEnd(0);
  h.TouchEnd(1);
}

TEST_F(TestTrack, TheAutopilotDrivesTheRoadCarRoundTheClosedLoop) {
  eng::ScriptRunner runner(h);
  ASSERT_TRUE(runner.Run("autopilot @TrackPath 18 loop\n", "track.script").ok);
  auto* ap = h.Find("RoadCar")->GetComponent<Autopilot>();
  ASSERT_NE(ap, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return ap->laps >= 1 && ap->waypoint >= 2; }, 60 * 120))
      << ap->laps << " laps, heading for " << ap->waypoint << ", at " << h.Find("RoadCar")->transform().position().x
      << " " << h.Find("RoadCar")->transform().position().z;
  // Still on the track between the walls, upright.
  eng::Vec3 p = h.Find("RoadCar")->transform().position();
  EXPECT_GT(p.x, -8.0f);
  EXPECT_LT(p.x, 68.0f);
  EXPECT_GT(h.Find("RoadCar")->transform().up().y, 0.95f);
}

}  // namespace
}  // namespace kits::test
