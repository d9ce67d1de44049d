/*
 * Steps through the tutorial messages, with x as the expected step and nextMsg as a gate that is
 * shut during the pause. ShowInstruction shuts the gate and starts NextMessage, which opens it
 * again with the next message. With two messages, step 1 hides entry 0 and later shows entry 1;
 * step 2 hides entry 1 and then completes the task.
 */
#include "game/core/GameTutorial.h"

#include "engine/core/Time.h"
#include "game/core/GameManager.h"

namespace game {

// The panel is switched even when the index has no message.
void GameTutorial::ShowMessage(int index, bool shown) {
  if (MsgPanel) MsgPanel->SetActive(shown);
  if (index >= 0 && index < static_cast<int>(Instruction.size()) && Instruction[index])
    Instruction[index]->SetActive(shown);
}

void GameTutorial::Start() {
  ShowMessage(0, true);
  nextMsg = true;
  x = 1;
}

void GameTutorial::ShowInstruction(int count) {
  if (!nextMsg || count != x) return;
  x = count + 1;
  eng::Time::SetTimeScale(1);
  ShowMessage(count - 1, false);
  nextMsg = false;
  StartCoroutine(NextMessage(count));
}

eng::Coroutine GameTutorial::NextMessage(int count) {
  co_await eng::WaitForSeconds(3);
  if (count == static_cast<int>(Instruction.size())) {
    GameManager::Instance().TaskComplete();
    // nextMsg stays false here, so later step reports are ignored and the task is not completed
    // twice.
    co_return;
  }
  ShowMessage(count, true);
  nextMsg = true;
}

void GameTutorial::Reflect(eng::TypeBuilder<GameTutorial>& t) {
  t.Field("Instruction", &GameTutorial::Instruction)
      .Field("MsgPanel", &GameTutorial::MsgPanel)
      .Field("nextMsg", &GameTutorial::nextMsg)
      .Field("x", &GameTutorial::x)
      .Method("ShowInstruction", &GameTutorial::ShowInstruction);
}

}  // namespace game
