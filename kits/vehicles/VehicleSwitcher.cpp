/*
 * Keeps one vehicle of a list in the player's hands and the rest parked. Activate does the
 * handover: it swaps camera rigs and controls, then tells each vehicle whether the player drives
 * it. FixedUpdate renews the handbrake on the others at every physics step, and Update handles the
 * switch key and rewrites the readout. All of them go by the index in current.
 */
#include "kits/vehicles/VehicleSwitcher.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/InputActions.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "kits/vehicles/Autopilot.h"
#include "kits/vehicles/CarKit.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace kits {
namespace {
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.Get()) g->SetActive(on);
}
}  // namespace

void VehicleSwitcher::Start() {
  if (vehicles.empty()) {
    eng::Debug::LogError("VehicleSwitcher on '" + gameObject().name() + "' has no vehicles: it does nothing");
    return;
  }
  Activate(current);
}

void VehicleSwitcher::Next() {
  // Wraps round: with three vehicles, index 2 leads to (2 + 1) % 3 = 0.
  if (!vehicles.empty()) Activate((current + 1) % static_cast<int>(vehicles.size()));
}

void VehicleSwitcher::Activate(int index) {
  // An index outside the list changes nothing, so the present vehicle stays active.
  if (index < 0 || index >= static_cast<int>(vehicles.size())) return;
  current = index;
  // Cleared up front so that no earlier car stays registered when the next vehicle is of another
  // kind.
  CarKit::RegisterPlayerVehicle(nullptr);
  // Hide every other rig and set of controls first: vehicles of one kind share their controls.
  for (int i = 0; i < static_cast<int>(vehicles.size()); ++i)
    if (i != index) {
      Show(vehicles[i].camera, false);
      Show(vehicles[i].controls, false);
    }
  Show(vehicles[index].camera, true);
  Show(vehicles[index].controls, true);
  for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
    const SwitchEntry& e = vehicles[i];
    const bool on = i == index;
    eng::GameObject* go = e.vehicle.Get();
    DrivableVehicle* v = go ? DrivableVehicle::On(*go) : nullptr;
    if (!v) continue;
    v->SetPlayerControlled(on);
    // The chosen vehicle may still carry the handbrake that FixedUpdate put on it while it was
    // parked.
    if (on) v->ReleaseDriver();
  }
}

void VehicleSwitcher::Update() {
  if (eng::InputActions::GetDown(eng::actions::kSwitchVehicle)) Next();
  eng::Text* text = readout.Get();
  if (!text || current >= static_cast<int>(vehicles.size())) return;
  const SwitchEntry& e = vehicles[current];
  eng::GameObject* go = e.vehicle.Get();
  DrivableVehicle* v = go ? DrivableVehicle::On(*go) : nullptr;
  char line[160];
  // Metres per second to km/h without the sign: -10 m/s reads 36, and the gear shows that it is
  // reversing.
  float kmh = v ? std::fabs(v->ForwardSpeed()) * 3.6f : 0.0f;
  std::string gear;
  // A vehicle that reports no gear leaves this part of the line empty.
  if (std::optional<int> g = v ? v->Gear() : std::nullopt) gear = *g < 0 ? "  R" : "  gear " + std::to_string(*g);
  // A long label is cut to fit the 160 bytes, the closing zero included.
  std::snprintf(line, sizeof line, "%s   %.0f km/h%s   [%s] next vehicle", e.label.c_str(), kmh, gear.c_str(),
                eng::InputActions::Prompt(eng::actions::kSwitchVehicle, 1).c_str());
  text->text = line;
}

void VehicleSwitcher::FixedUpdate() {
  // The vehicles not in the player's hands stand still (unless an autopilot drives them).
  VehicleControls hold;
  hold.handbrake = 1;
  for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
    if (i == current) continue;
    eng::GameObject* go = vehicles[i].vehicle.Get();
    DrivableVehicle* v = go ? DrivableVehicle::On(*go) : nullptr;
    if (!v) continue;
    auto* ap = v->GetComponent<Autopilot>();
    // A driving autopilot gives its own controls, which the handbrake would overwrite.
    if (ap && ap->driving()) continue;
    v->SetDriverControls(hold);
  }
}

void SwitchEntry::Reflect(eng::TypeBuilder<SwitchEntry>& t) {
  t.Field("vehicle", &SwitchEntry::vehicle)
      .Field("camera", &SwitchEntry::camera)
      .Field("controls", &SwitchEntry::controls)
      .Field("label", &SwitchEntry::label);
}

void VehicleSwitcher::Reflect(eng::TypeBuilder<VehicleSwitcher>& t) {
  t.Field("vehicles", &VehicleSwitcher::vehicles)
      .Field("readout", &VehicleSwitcher::readout)
      .Field("current", &VehicleSwitcher::current)
      .Method("Next", &VehicleSwitcher::Next);
}

}  // namespace kits
