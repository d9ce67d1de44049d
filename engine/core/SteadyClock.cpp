// The real clock of windowed runs.
#include <chrono>

#include "engine/core/Time.h"

namespace eng {

double SteadyClock::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace eng
