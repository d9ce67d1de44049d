// The coin balance of a menu screen. After another component has granted coins it counts
// the grant up on screen in 30 steps with a coin sound (scaled time), then shows the new
// balance. The coin store and the daily rewards use the counter of their screen.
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

class CoinsCounter : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<CoinsCounter>& t);
  /// The counter of the current screen, set when a counter starts; it is not cleared when
  /// its scene ends (the reference then resolves to nothing).
  static inline eng::Ref<CoinsCounter> instance;

  /// Steps of a count; the routine sets it to 30.
  int numOfiteration = 30;
  /// Seconds of scaled time between two steps.
  float rate = 0.03f;
  eng::Ref<eng::AudioSource> coinsSource;
  /// Text i counts amount i; text 0 shows the balance at the end.
  std::vector<eng::Ref<eng::Text>> rewradMoneyText;
  std::vector<int> addCointList;
  int tempMoney = 0;
  eng::AudioClipRef coinsCountSound;

  /// Shows the count-up of `coins`, which the caller has already added to the balance; a
  /// count still running gives way to it.
  void StartCounting(int coins);

  void Start() override;
  /// While a count runs, the counted value stays on text 0 for the frame drawn, whatever
  /// else writes the balance there every frame (the main menu does).
  void LateUpdate() override;
  /// A count cut short by the screen going away is dropped, not resumed.
  void OnDisable() override;

 private:
  eng::Coroutine AddCoins();
  eng::CoroutineHandle counting_;
};

}  // namespace game
