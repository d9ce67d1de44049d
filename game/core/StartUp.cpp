#include "game/core/StartUp.h"

#include "engine/core/Reflection.h"
#include "game/core/GameManager.h"
#include "game/core/GameTutorial.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/Scenes.h"

namespace game {

void RunStartUpStep() {
  GameManager& gm = GameManager::Instance();
  if (gm.Initialized) return;
  SaveData::Instance = std::make_shared<SaveData>();
  KVR_SaveLoad::LoadProgress();
  gm.Initialized = true;
}

void StartNewRun() {
  GameManager::ResetForNewRun();
  SaveData::Instance.reset();
}

namespace {

/// A field read and written through a static variable (GameManager.totalLevelsCount).
template <typename T, typename V>
void StaticField(eng::TypeInfo& info, const std::string& name, V* variable) {
  eng::FieldInfo f;
  f.name = name;
  f.typeName = eng::FieldTraits<V>::name;
  f.write = [variable](const void*, eng::Json& out, const eng::WriteContext& ctx) {
    eng::FieldTraits<V>::Write(*variable, out, ctx);
  };
  f.read = [variable](void*, const eng::Json& in, eng::ReadContext& ctx) {
    return eng::FieldTraits<V>::Read(*variable, in, ctx);
  };
  f.copy = [](const void*, void*, const eng::RemapTable&) {};
  for (auto& existing : info.fields)
    if (existing.name == name) {
      existing = std::move(f);
      return;
    }
  info.fields.push_back(std::move(f));
}

}  // namespace

void RegisterGameCoreTypes() {
  RegisterSaveDataTypes();
  RegisterScenesEnum();
  RegisterTutorialTypes();

  // GameManager has a private constructor: it is described without a factory.
  eng::TypeInfo& gm = eng::TypeOf<GameManager>();
  gm.name = "GameManager";
  gm.registered = true;
  eng::TypeRegistry::Add(gm);
  eng::TypeBuilder<GameManager>(gm)
      .Field("Initialized", &GameManager::Initialized);
  StaticField<GameManager>(gm, "totalLevelsCount", &GameManager::totalLevelsCount);
  eng::TypeBuilder<GameManager>(gm)
      .Field("_videosCount1", &GameManager::_videosCount1)
      .Field("_videosCount2", &GameManager::_videosCount2)
      .Field("_videosCount3", &GameManager::_videosCount3)
      .Field("_CarEscapeModevideosCount", &GameManager::_CarEscapeModevideosCount)
      .Field("PetrolFilling", &GameManager::PetrolFilling)
      .Field("Chance", &GameManager::Chance)
      .Field("CurrentLevel", &GameManager::CurrentLevel)
      .Field("GameStatus", &GameManager::GameStatus)
      .Field("Objectives", &GameManager::Objectives);

  eng::TypeRegistry::SetInstanceProvider("SaveData", [] { return static_cast<void*>(SaveData::Instance.get()); });
  eng::TypeRegistry::SetInstanceProvider("GameManager", [] { return static_cast<void*>(&GameManager::Instance()); });
}

}  // namespace game
