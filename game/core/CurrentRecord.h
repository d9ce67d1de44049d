// The run's progress record for code that changes it.
#pragma once

#include "game/core/SaveData.h"

namespace game {

/// The current record (SaveData::Instance). A scene launched without one runs the start-up
/// step first (or, after it, reads the save file), so a blank record is never saved over
/// the player's progress.
SaveData& CurrentRecord();

/// The player's progress started again: the save file deleted and a new record in place of
/// the old one, saved at once (the preferences stay).
SaveData& ResetRecord();

}  // namespace game
