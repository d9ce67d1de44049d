// Registration of the game core's types: the save records (PlayerSaveableAttributes,
// KVR_DailyRewardSaveableAttributes, KVR_DailyRewardsSaveableData, SaveData), GameManager,
// and the live instances "SaveData" (the current record) and "GameManager" that scripts read.
#pragma once

#include <string>
#include <vector>

namespace game {
/// Part of RegisterGameTypes. Safe to call again.
void RegisterCoreTypes();
/// What the house ads may advertise now: the modes of the current record not yet opened,
/// less the one being played; the studio's other games once every mode is open.
std::vector<std::string> AdPromotions();
}  // namespace game
