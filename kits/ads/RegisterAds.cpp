#include "kits/ads/RegisterAds.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kits/ads/AdInputShield.h"
#include "kits/ads/HouseAdPanelControl.h"
#include "kits/ads/HouseAdsService.h"
#include "kits/ads/HouseAdsSettings.h"
#include "kits/ads/HouseAdsView.h"

namespace kits {

void RegisterAdsTypes() {
  eng::RegisterEnum<HouseAdPanel>({{"None", 0}, {"Interstitial", 1}, {"RewardedVideo", 2}});
  eng::RegisterRecord<HouseAdBanner>("HouseAdBanner");
  eng::RegisterRecord<HouseAdsScreen>("HouseAdsScreen");
  eng::RegisterRecord<HouseAdsSettings>("HouseAdsSettings");
  eng::TypeRegistry::SetInstanceProvider("HouseAdsScreen", []() -> eng::Instance {
    auto& live = HouseAdsService::Live();
    return live.empty() ? eng::Instance() : eng::Instance(&live.front()->screen());
  });
  eng::RegisterComponent<HouseAdPanelControl>("HouseAdPanel");
  static std::vector<int> hooks;
  static AdInputShield shield;
  auto panelUp = [] {
    for (HouseAdsService* s : HouseAdsService::Live())
      if (s->screen().panel != HouseAdPanel::None) return true;
    return false;
  };
  // Copies of the live list: a handler may install or remove a service meanwhile.
  auto each = [](void (*fn)(HouseAdsService&)) {
    std::vector<HouseAdsService*> live = HouseAdsService::Live();
    for (HouseAdsService* s : live) {
      const auto& now = HouseAdsService::Live();
      if (std::find(now.begin(), now.end(), s) != now.end()) fn(*s);
    }
  };
  eng::EngineModules::Register(
      "house-ads",
      [each, panelUp](eng::Engine& e) {
        shield.Reset();
        hooks = {
            e.AddHook(eng::FramePhase::AfterInput, [each] { each([](HouseAdsService& s) { s.FrameBegun(); }); }),
            // After the UI has given the pointer to the panel: the game's scripts get nothing.
            e.AddHook(eng::FramePhase::AfterInput, [panelUp, &e] { shield.Apply(e.mutableInput(), panelUp()); }),
            e.AddHook(eng::FramePhase::Render, [&e] { shield.Restore(e.mutableInput()); }),
            e.AddHook(eng::FramePhase::AfterUpdate,
                      [each] { each([](HouseAdsService& s) { s.Tick(eng::Time::unscaledDeltaTime()); }); }),
            // After every script of the frame: a panel asked for anywhere in it is up before drawing.
            e.AddHook(eng::FramePhase::AfterLateUpdate, [each] { each([](HouseAdsService& s) { s.view().Sync(); }); }),
            // The overlay lives outside the scenes; after a load it is laid out on the new screen.
            // Before the new screen's own requests (its objects wake up after the unload).
            e.AddHook(eng::FramePhase::SceneUnloading, [each] { each([](HouseAdsService& s) { s.LeavingScene(); }); }),
            e.AddHook(eng::FramePhase::SceneLoaded, [each] { each([](HouseAdsService& s) { s.view().Sync(); }); }),
        };
      },
      [each](eng::Engine& e) {
        for (int id : hooks) e.RemoveHook(id);
        hooks.clear();
        each([](HouseAdsService& s) { s.view().Forget(); });
      });
}

}  // namespace kits
