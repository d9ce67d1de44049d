// Game time: scaled and unscaled deltas, elapsed time, time scale (0 pauses), frame count.
#pragma once

namespace eng {

class Time {
 public:
  /// Seconds of scaled time in this frame (inside FixedUpdate: the fixed step).
  static float deltaTime();
  static float unscaledDeltaTime();
  /// Scaled seconds since start (inside FixedUpdate: the fixed-step time).
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  /// Real seconds since the engine started, also while paused.
  static float realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static int frameCount();
  static bool inFixedTimeStep();
};

/// Source of real time; tests inject one that advances by exactly 1/60 s per frame.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds since an arbitrary origin.
  virtual double Now() = 0;
};

class SteadyClock final : public Clock {
 public:
  double Now() override;
};

class VirtualClock final : public Clock {
 public:
  double Now() override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace eng
