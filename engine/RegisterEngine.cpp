/*
 * Forwards one registration call to the six engine folders in a fixed sequence, core first, with
 * no guard of its own, so a repeated call runs all six again.
 */
#include "engine/RegisterEngine.h"

#include "engine/core/RegisterCore.h"
#include "engine/media/RegisterMedia.h"
#include "engine/nav/RegisterNav.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/tween/RegisterTween.h"
#include "engine/ui/RegisterUi.h"

namespace eng {

void RegisterEngineTypes() {
  // In the folders' build order (engine/CMakeLists.txt).
  RegisterCoreTypes();
  RegisterPhysicsTypes();
  RegisterUiTypes();
  RegisterMediaTypes();
  RegisterTweenTypes();
  RegisterNavTypes();
}

}  // namespace eng
