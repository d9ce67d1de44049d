#include "game/missions/LevelPause.h"

#include "engine/core/Input.h"
#include "engine/core/InputActions.h"
#include "game/core/ControlsScreen.h"
#include "game/core/GameManager.h"
#include "game/missions/KVR_GameController.h"

namespace game {

void LevelPause::Update() {
  const bool focused = eng::Input::focused();
  const bool focusLost = wasFocused_ && !focused;
  wasFocused_ = focused;
  KVR_GameController* c = KVR_GameController::instance.Get();
  if (!c || !pauseMenu || !GameManager::Instance().LevelInPlay()) return;
  // The controls screen over the pause panel takes the keys (Escape closes it, not the pause).
  const bool toggle = eng::InputActions::GetDown(eng::actions::kPause) && !ControlsScreen::Showing();
  if (paused()) {
    if (toggle) {
      c->ResumeGame();
      pauseMenu->SetActive(false);
    }
  } else if (toggle || focusLost) {
    // Away from the window: stopped without an advert; asked for: as the pause button.
    if (focusLost) c->PauseQuietly();
    else c->PauseGame();
    pauseMenu->SetActive(true);
  }
}

void LevelPause::Reflect(eng::TypeBuilder<LevelPause>& t) { t.Field("pauseMenu", &LevelPause::pauseMenu); }

}  // namespace game
