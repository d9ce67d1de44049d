/*
 * Gives the engine's type registry the core records, components and scene names, then ties two
 * names to live objects. A registered type describes its own fields through its static Reflect, so
 * a field added there needs no change here.
 */
#include "game/core/RegisterCore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/GameManager.h"
#include "game/core/GameTutorial.h"
#include "game/core/KVRDemo.h"
#include "game/core/SaveData.h"
#include "game/core/Scenes.h"

namespace game {

void RegisterCoreTypes() {
  eng::RegisterRecord<PlayerSaveableAttributes>("PlayerSaveableAttributes");
  eng::RegisterRecord<KVR_DailyRewardSaveableAttributes>("KVR_DailyRewardSaveableAttributes");
  eng::RegisterRecord<KVR_DailyRewardsSaveableData>("KVR_DailyRewardsSaveableData");
  eng::RegisterRecord<SaveData>("SaveData");
  RegisterScenesEnum();
  eng::RegisterComponent<GameTutorial>("GameTutorial");
  eng::RegisterComponent<KVRDemo>("KVRDemo");
  eng::RegisterRecord<GameManager>("GameManager");
  // Start-up replaces SaveData::Instance, so the lambda reads the pointer when it is called;
  // before start-up it yields null.
  eng::TypeRegistry::SetInstanceProvider("SaveData", [] { return eng::Instance(SaveData::Instance.get()); });
  eng::TypeRegistry::SetInstanceProvider("GameManager", [] { return eng::Instance(&GameManager::Instance()); });
}

}  // namespace game
