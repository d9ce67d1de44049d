// The Time facade over the engine's clock state.
#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

// Inside a fixed step the fixed values stand in, so the same movement code works in both kinds of
// update.
float Time::deltaTime() {
  auto& t = Engine::Instance().timeState();
  return t.inFixed ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Instance().timeState().unscaledDeltaTime; }
// A float near 100,000 seconds moves in steps of 1/128 s; timeAsDouble avoids that loss in long
// runs.
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  auto& t = Engine::Instance().timeState();
  return t.inFixed ? t.fixedTime : t.time;
}
float Time::unscaledTime() { return static_cast<float>(Engine::Instance().timeState().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Instance().timeState().realtime); }
float Time::timeScale() { return Engine::Instance().timeState().timeScale; }
// Negative scales and NaN both become 0, which pauses; there is no upper limit.
void Time::SetTimeScale(float s) { Engine::Instance().timeState().timeScale = std::max(0.0f, s); }
float Time::fixedDeltaTime() { return Engine::Instance().timeState().fixedDeltaTime; }
int Time::frameCount() { return Engine::Instance().timeState().frameCount; }
bool Time::inFixedTimeStep() { return Engine::Instance().timeState().inFixed; }

}  // namespace eng
