// The reward counter of a result panel: when the panel is shown it pays the level reward
// (saved at once), counts the reward and the new balance up on screen in real time (so it
// runs while the game is paused), then shows the panel's buttons and pauses the sound.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"

namespace eng {
class AudioSource;
class Text;
}  // namespace eng

namespace game {

class MoneyCounterAdd : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<MoneyCounterAdd>& t);
  /// Steps of the amount being counted: 3 for the reward, 30 for the balance.
  int numOfiteration = 30;
  /// Real seconds between two steps.
  float rate = 0.05f;
  eng::Ref<eng::AudioSource> coinsSource;
  /// Text i counts amount i: 0 the reward, 1 the balance.
  std::vector<eng::Ref<eng::Text>> rewradMoneyText;
  std::vector<int> addCointList;
  int tempMoney = 0;
  eng::AudioClipRef coinsCountSound;
  /// The panel's buttons, shown when the counting ends.
  eng::Ref<eng::GameObject> AllButton;
  /// Coins granted each time the panel is shown.
  int levelCompleteReward = 0;

  void OnEnable() override;

 private:
  eng::Coroutine AddCoins();
};

}  // namespace game
