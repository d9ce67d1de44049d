// The start-up step every first screen of a run begins with.
#pragma once

namespace game {

/// If the progress record of this run is not loaded yet (GameManager::Initialized is
/// false): makes a new SaveData current, loads the save file into it and sets Initialized.
/// Screens that can be the first of a run call it when they start; the app calls it before
/// it launches any scene directly, so a scene without its own step never saves defaults
/// over a real save.
void RunStartUpStep();

/// Forgets the run: GameManager back to its creation values, no current record (as at a
/// new launch of the app). For tests and repeated headless runs.
void StartNewRun();

}  // namespace game
