// Why a level was lost: the index a hazard passes to GameManager::GameLoose, and the entry of
// the mission controller's `States` whose icon and text the failed panel shows.
#pragma once

namespace game {

enum class LossReason {
  Unknown = 0,      // a report that names no reason
  FuelEmpty = 1,    // the tank (or the animal's stamina) ran dry
  Hurdle = 2,       // one hurdle hit more than the level forgives
  Water = 3,        // the vehicle went into the water
  Sea = 4,          // the aeroplane came down in the sea
  Ship = 5,         // the ship made harbour first
  OutOfBounds = 6,  // the vehicle left the level's ground
  TimeUp = 7,       // the level's time ran out
};

}  // namespace game
