// Adding to a saved counter (coins, levels) without ever passing the largest int: a
// balance at the ceiling stays there instead of wrapping to a negative number.
#pragma once

#include <climits>

namespace game {

/// `value + amount`, held within [INT_MIN, INT_MAX].
constexpr int AddCapped(int value, int amount) {
  if (amount > 0 && value > INT_MAX - amount) return INT_MAX;
  if (amount < 0 && value < INT_MIN - amount) return INT_MIN;
  return value + amount;
}

}  // namespace game
