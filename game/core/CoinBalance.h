// The coin balance of the current record and the one way it changes: coins are earned (up
// to the largest int) or spent (only when the balance holds the price); either saves the
// record at once and tells whoever shows the balance.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace game {

/// What a change did: the balance after it and the coins it added (negative: spent).
struct CoinChange {
  int balance = 0;
  int amount = 0;
};

class CoinBalance {
 public:
  /// The current record's balance.
  static int Coins();
  /// Adds `coins` (0 or more) to the balance, held at the largest int, saves and tells the
  /// listeners. Returns the coins actually added (fewer at the ceiling; none for a
  /// negative amount, which is refused with a warning).
  static int Earn(int coins);
  /// Takes `price` (0 or more) when the balance holds it, saves and tells the listeners.
  /// Too few coins (or a negative price) changes nothing and returns false.
  static bool Spend(int price);
  /// Calls `listener` after every change of the balance until `owner` is destroyed.
  static void Listen(eng::Component& owner, std::function<void(const CoinChange&)> listener);
};

}  // namespace game
