/*
 * Holds the listener's pause flag and master volume as atomics, which the mixer reads on every
 * Render.
 */
#include "engine/media/AudioListener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {
namespace {
// Read by the sound device's thread too.
std::atomic<bool> g_paused{false};
std::atomic<float> g_volume{1.0f};
}  // namespace

bool AudioListener::pause() { return g_paused.load(); }
void AudioListener::SetPause(bool paused) { g_paused.store(paused); }
float AudioListener::volume() { return g_volume.load(); }
// NaN and infinity become 0, as clamp can't order NaN; 1.5 becomes 1.
void AudioListener::SetVolume(float v) { g_volume.store(std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f); }

}  // namespace eng
