/*
 * Draws numbers from one shared Mersenne Twister, randomly seeded until InitState makes the
 * sequence repeatable.
 */
#include "engine/core/Random.h"

#include <random>

namespace eng {

namespace {
unsigned gSeed = 0;

std::mt19937& Rng() {
  static std::mt19937 rng(std::random_device{}());
  return rng;
}
}  // namespace

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(Rng());
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  return lo + (hi - lo) * value();
}

// Dividing by the generator's largest output makes 1 reachable, so both ends are included.
float Random::value() { return static_cast<float>(Rng()() / 4294967295.0); }
void Random::InitState(unsigned seed) {
  gSeed = seed;
  Rng().seed(seed);
}
unsigned Random::seed() { return gSeed; }

}  // namespace eng
