/*
 * Registers Transform by name, then the ScreenOrientation values under their names, numbered 0 to
 * 4, and last has the input streams registered.
 */
#include "engine/core/RegisterCore.h"

#include "engine/core/GameObject.h"
#include "engine/core/InputActions.h"
#include "engine/core/Screen.h"

namespace eng {

void RegisterCoreTypes() {
  RegisterComponent<Transform>("Transform");
  RegisterEnum<ScreenOrientation>({{"LandscapeLeft", 0}, {"Portrait", 1}, {"LandscapeRight", 2},
                                   {"PortraitUpsideDown", 3}, {"AutoRotation", 4}});
  RegisterInputStreams();
}

}  // namespace eng
