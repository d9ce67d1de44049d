/*
 * Binds the ScreenFader component to the name scene files use.
 */
#include "kits/fader/RegisterFader.h"

#include "engine/core/GameObject.h"
#include "kits/fader/ScreenFader.h"

namespace kits {

void RegisterFaderTypes() {
  eng::RegisterComponent<ScreenFader>("ScreenFader");
}

}  // namespace kits
