// Lets scene events (buttons, event lists) reach the mission operations of the game state.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameManager.h"

namespace game {

class KVRDemo : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<KVRDemo>& t) {
    t.Method("TaskComplete", &KVRDemo::TaskComplete)
        .Method("GameLoose", &KVRDemo::GameLoose)
        .Method("PauseTimer", &KVRDemo::PauseTimer)
        .Method("ResumeTimer", &KVRDemo::ResumeTimer);
  }
  void TaskComplete() { GameManager::Instance().TaskComplete(); }
  void GameLoose(int index) { GameManager::Instance().GameLoose(index); }
  void PauseTimer() { GameManager::Instance().PauseTimer(); }
  void ResumeTimer() { GameManager::Instance().ResumeTimer(); }
};

}  // namespace game
