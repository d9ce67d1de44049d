/*
 * Makes ease names usable in reflected data and hooks tween updates into the frame loop through an
 * engine module.
 */
#include "engine/tween/RegisterTween.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"

namespace eng {

void RegisterTweenTypes() {
  // The numbers must follow the declaration order of Ease, Linear 0 through InOutBounce 24, or a
  // name would select another curve.
  RegisterEnum<Ease>({{"Linear", 0}, {"InSine", 1}, {"OutSine", 2}, {"InOutSine", 3},
                      {"InQuad", 4}, {"OutQuad", 5}, {"InOutQuad", 6},
                      {"InCubic", 7}, {"OutCubic", 8}, {"InOutCubic", 9},
                      {"InQuart", 10}, {"OutQuart", 11}, {"InOutQuart", 12},
                      {"InExpo", 13}, {"OutExpo", 14}, {"InOutExpo", 15},
                      {"InBack", 16}, {"OutBack", 17}, {"InOutBack", 18},
                      {"InElastic", 19}, {"OutElastic", 20}, {"InOutElastic", 21},
                      {"InBounce", 22}, {"OutBounce", 23}, {"InOutBounce", 24}});
  EngineModules::Register(
      "tween",
      [](Engine& engine) {
        // Tween state is static, so leftovers from an earlier engine are dropped before the hook
        // is added.
        Tweens::Reset();
        engine.AddHook(FramePhase::AfterUpdate, [] { Tweens::Update(); });
      },
      [](Engine&) { Tweens::Reset(); });
}

}  // namespace eng
