// The instruction panel of a tutorial level: shows one message at a time; the level's
// scene events (trigger zones, buttons) report each step done with its number, the next
// message follows 3 s later, and after the last step the level's task is complete.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class GameTutorial : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<GameTutorial>& t);
  /// One message per step, in order.
  std::vector<eng::Ref<eng::GameObject>> Instruction;
  /// The frame behind the messages.
  eng::Ref<eng::GameObject> MsgPanel;
  /// A message is on screen and waits for its step.
  bool nextMsg = false;
  /// Number of the step expected next.
  int x = 0;

  void Start() override;
  /// Step `count` (1, 2, 3 ...) is done; out of order or during the pause between two
  /// messages it is ignored.
  void ShowInstruction(int count);

 private:
  eng::Coroutine NextMessage(int count);
  void ShowMessage(int index, bool shown);
};

}  // namespace game
