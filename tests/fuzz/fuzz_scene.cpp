// Any bytes as a scene file (a document with "objects") or else as a prefab file, loaded and
// played for two frames: a load error is fine, a crash is not.
#include "FuzzGame.h"

#include "engine/core/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ReplaceableAssets({"prefabs/fuzz/Input.json"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Harness& h = fuzz::Game();
  fuzz::FreshLaunch();
  eng::SceneLoader::ForgetPrefabs();
  eng::Json doc = eng::Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return 0;
  if (!doc.is_object() || !doc.contains("objects")) {
    fuzz::WriteFile(fuzz::AssetPath("prefabs/fuzz/Input.json"), data, size);
    doc = eng::Json::parse(R"({"objects": [{"name": "Copy", "prefab": "fuzz/Input"}]})");
  }
  h.AddScene("FuzzInput", [doc](eng::Scene& s) { return eng::SceneLoader::LoadSceneJson(doc, "input.json", s, nullptr); });
  if (h.LoadScene("FuzzInput")) h.Step(2);
  return 0;
}
