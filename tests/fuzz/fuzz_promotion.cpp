// Any bytes as the studio's cross-promotion list, read by the main menu, which then runs
// for a few seconds (the panel turns through the games every five): a list that cannot be
// read hides the panel, and nothing crashes.
#include "FuzzGame.h"

#include "game/core/KVR_CrossPromotion.h"

namespace {
const char* const kList = "resources/CrossPromotion/Developers/PebbleRoadStudio.xml";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ReplaceableAssets({kList});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Harness& h = fuzz::Game();
  fuzz::FreshLaunch();
  fuzz::WriteFile(fuzz::AssetPath(kList), data, size);
  game::KVR_CrossPromotion::ResetForNewRun();
  if (fuzz::StartScene("MainMenu", 2)) h.RunSeconds(6);
  return 0;
}
