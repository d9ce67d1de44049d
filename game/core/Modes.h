// The mode numbers (SaveData::ModesNum): six driving modes and the parking-jam puzzle.
#pragma once

namespace game::modes {

inline constexpr int kRoadVehicles = 1;
inline constexpr int kAnimal = 2;
inline constexpr int kPlane = 3;
inline constexpr int kParking = 4;
inline constexpr int kFormula = 5;
inline constexpr int kArmy = 6;
inline constexpr int kParkingJam = 7;

}  // namespace game::modes
