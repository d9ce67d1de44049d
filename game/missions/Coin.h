// A coin on the road: the player's vehicle driving through it credits `CoinAmount` (saved at
// once) and flies `_quantity` icons to the coin display; the coin hides and comes back 10 s
// later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class Coin : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Coin>& t);
  int CoinAmount = 0;
  int _quantity = 1;
  eng::Ref<eng::GameObject> CoinsPrefeb;

  void OnTriggerEnter(eng::Collider& other) override;
  /// Hides the coin (invoked by name 0.5 s after the pickup).
  void Delay();
  /// Shows it again, collectable (invoked by name 10 s after the pickup).
  void Delay2();

 private:
  void SetCollectable(bool collectable);
};

}  // namespace game
