// A headless run with a loaded progress record and the recording ad service, for the coin
// counters, the unlock panel, the coin store and the daily rewards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RegisterEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/RegisterGame.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/StartUp.h"
#include "game/services/KVR_AdsManager.h"
#include "kits/RegisterKits.h"
#include "kits/ads/RecordingAdService.h"

namespace game::test {

struct MetaTypes {
  MetaTypes() {
    eng::RegisterEngineTypes();
    kits::RegisterKitTypes();
    game::RegisterGameTypes();
    StartNewRun();
    KVR_AdsManager::ResetForNewRun();
  }
};

class MetaTest : public ::testing::Test, protected MetaTypes {
 protected:
  MetaTest() {
    RunStartUpStep();
    ads = kits::AdService::InstallNew<kits::RecordingAdService>();
  }
  ~MetaTest() override {
    kits::AdService::Remove();
    KVR_AdsManager::ResetForNewRun();
  }
  SaveData& Record() { return *SaveData::Instance; }
  /// The record as the next launch reads it.
  SaveData Reloaded() {
    auto keep = SaveData::Instance;
    SaveData::Instance = std::make_shared<SaveData>();
    KVR_SaveLoad::LoadProgress();
    SaveData out = *SaveData::Instance;
    SaveData::Instance = keep;
    return out;
  }
  /// A scene built from JSON text ({"objects": [...]}).
  void LoadJson(const std::string& name, const std::string& text) {
    h.AddScene(name, [text, name](eng::Scene& s) {
      std::string error;
      bool ok = eng::SceneLoader::LoadSceneJson(eng::Json::parse(text), name, s, &error);
      EXPECT_TRUE(ok) << error;
      return ok;
    });
    ASSERT_TRUE(h.LoadScene(name));
  }
  eng::Text* TextOf(const std::string& name) {
    eng::GameObject* o = h.Find(name);
    return o ? o->GetComponent<eng::Text>() : nullptr;
  }
  bool Active(const std::string& name) {
    eng::GameObject* o = h.Find(name);
    return o && o->activeSelf();
  }
  /// The distinct values a text shows, frame by frame, until `done` holds.
  std::vector<std::string> Watch(eng::Text* text, const std::function<bool()>& done, int maxFrames = 600) {
    std::vector<std::string> seen{text->text};
    for (int i = 0; i < maxFrames && !done(); ++i) {
      h.Step(1);
      if (text->text != seen.back()) seen.push_back(text->text);
    }
    return seen;
  }

  eng::Harness h;
  kits::RecordingAdService* ads = nullptr;
};

}  // namespace game::test
