// The sound device pulls from the mixer, pauses on request and never fails hard.
#include "engine/render/AudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace eng {
namespace {

using namespace std::chrono_literals;

// Checks every 5 ms until the limit. The last check after the loop catches a condition that became
// true during the final sleep, and it means a limit of zero still checks once.
bool WaitFor(const std::function<bool()>& cond, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return cond();
}

TEST(AudioDevice, PullsStereoFramesFromTheMixerUntilPaused) {
  // The mixer runs outside the test's own flow of control while the test reads these, hence the
  // atomics.
  std::atomic<long> frames{0};
  std::atomic<bool> zeroed{true};
  auto dev = AudioDevice::Open({.sampleRate = 48000, .bufferFrames = 512, .driver = "dummy"},
                               [&](float* out, int n) {
                                 // n counts stereo frames, so the buffer holds 2 * n floats. The
                                 // check comes before the write, so values of 3.0 left over from
                                 // an earlier callback would be noticed too.
                                 for (int i = 0; i < 2 * n; ++i)
                                   if (out[i] != 0.0f) zeroed = false;
                                 for (int i = 0; i < 2 * n; ++i) out[i] = 3.0f;  // clipped
                                 frames += n;
                               });
  ASSERT_TRUE(dev->IsOpen()) << dev->Error();
  EXPECT_GT(dev->SampleRate(), 0);
  ASSERT_TRUE(WaitFor([&] { return frames.load() >= 2048; }, 3000ms));
  EXPECT_TRUE(zeroed.load()) << "the mixer gets a silent buffer to add into";

  dev->SetPaused(true);
  EXPECT_TRUE(dev->IsPaused());
  std::this_thread::sleep_for(100ms);  // let a callback in flight finish
  const long before = dev->Callbacks();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(dev->Callbacks(), before);

  dev->SetPaused(false);
  EXPECT_TRUE(WaitFor([&] { return dev->Callbacks() > before; }, 3000ms));
  dev->SetMixer([](float*, int) { throw std::runtime_error("mixer bug"); });
  // Read after the mixer is swapped. Waiting for more than two further callbacks shows that the
  // device went on after a throw, and not just that one call was already under way.
  const long now = dev->Callbacks();
  EXPECT_TRUE(WaitFor([&] { return dev->Callbacks() > now + 2; }, 3000ms))
      << "a throwing mixer must not stop the device";
}

TEST(AudioDevice, WithoutADeviceEverythingIsASilentNoOp) {
  // Open still returns an object on failure, so callers ask IsOpen() instead of checking for null.
  auto dev = AudioDevice::Open({.driver = "no-such-driver"}, [](float*, int) {});
  EXPECT_FALSE(dev->IsOpen());
  EXPECT_FALSE(dev->Error().empty());
  dev->SetPaused(false);
  dev->SetPaused(true);
  dev->SetMixer(nullptr);
  EXPECT_EQ(dev->Callbacks(), 0);
}

}  // namespace
}  // namespace eng
