// Hands the player one vehicle after another (the test track's vehicle key): shows the chosen
// vehicle's camera rig and on-screen controls, hides the others', gives it the player's input
// (the car kit's player vehicle with control allowed, the motorbike's active-control flag)
// and holds every other vehicle still. A readout text shows the vehicle's speed and gear.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace kits {

struct SwitchEntry {
  static constexpr bool kIsRecord = true;
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<SwitchEntry>& t);
  eng::Ref<eng::GameObject> vehicle;
  eng::Ref<eng::GameObject> camera;    // its camera rig
  eng::Ref<eng::GameObject> controls;  // its on-screen controls (optional)
  std::string label;
};

class VehicleSwitcher : public eng::Component {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<VehicleSwitcher>& t);
  std::vector<SwitchEntry> vehicles;
  eng::Ref<eng::Text> readout;
  int current = 0;

  /// The next vehicle of the list (after the last, the first).
  void Next();
  void Activate(int index);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
};

}  // namespace kits
