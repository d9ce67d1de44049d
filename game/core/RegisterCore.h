// Registration of the game core's types: the save records (PlayerSaveableAttributes,
// KVR_DailyRewardSaveableAttributes, KVR_DailyRewardsSaveableData, SaveData), GameManager,
// and the live instances "SaveData" (the current record) and "GameManager" that scripts read.
#pragma once

namespace game {
/// Part of RegisterGameTypes. Safe to call again.
void RegisterCoreTypes();
}  // namespace game
