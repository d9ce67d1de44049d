// Uniform random numbers from one seedable generator.
#pragma once

namespace eng {

class Random {
 public:
  /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Float in [min, max].
  static float Range(float min, float max);
  static float value();
  static void InitState(unsigned seed);
  /// The seed last given to InitState (the generator may have moved on since).
  static unsigned seed();
};

}  // namespace eng
