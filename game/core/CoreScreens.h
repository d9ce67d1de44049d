// Registration of the framing screens of game/core (consent dialog, splash screen, main
// menu, cross-promotion panel) for scene files and scripts. They use the services, so they
// are a library of their own above them (game_core_screens).
#pragma once

namespace game {

/// Names ConsentScript, KVR_SplashScreen, KVR_MainMenu, KVR_CrossPromotion, Games and the
/// Developers and Promo values.
void RegisterCoreScreensTypes();

}  // namespace game
