// Paired timing for benchmark comparisons: both sides run in the same process, alternating,
// and the medians of the rounds are compared and printed as
// "ratio NAME VALUE target OP LIMIT".
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

/// Seconds per call of `fn`, timed over `iterations` calls.
inline double TimePerCall(const std::function<void()>& fn, int iterations) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) fn();
  auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - start).count() / iterations;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct PairResult {
  double a = 0;  // median seconds per call of the measured side
  double b = 0;  // median seconds per call of the baseline
  double ratio() const { return b > 0 ? a / b : 0; }
};

/// Alternates A and B for `rounds` rounds of `iterations` calls each (after one warm-up).
inline PairResult MeasurePair(const std::function<void()>& a, const std::function<void()>& b, int iterations,
                              int rounds = 9) {
  TimePerCall(a, std::max(1, iterations / 4));
  TimePerCall(b, std::max(1, iterations / 4));
  std::vector<double> ta, tb;
  for (int r = 0; r < std::max(5, rounds); ++r) {
    ta.push_back(TimePerCall(a, iterations));
    tb.push_back(TimePerCall(b, iterations));
  }
  return {Median(ta), Median(tb)};
}

inline void PrintRatio(const std::string& name, double value, const char* op, double limit) {
  std::printf("ratio %s %.3f target %s %g\n", name.c_str(), value, op, limit);
  std::fflush(stdout);
}

}  // namespace bench
