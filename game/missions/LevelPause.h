// Desktop conventions while a level is driven: Escape (and a controller's start button) pauses
// it and shows the pause panel, pressed again resumes it; losing the window's focus pauses it.
// Once the level is over it does nothing (the result panels have their own buttons).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class LevelPause : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<LevelPause>& t);
  eng::Ref<eng::GameObject> pauseMenu;

  void Update() override;
  bool paused() const { return pauseMenu && pauseMenu->activeSelf(); }

 private:
  bool wasFocused_ = true;
};

}  // namespace game
