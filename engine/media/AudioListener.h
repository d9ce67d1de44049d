// The ear of the game: the global audio pause and master volume. Pausing holds every sound
// where it is; un-pausing resumes them from there.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class AudioListener final : public Component {
 public:
  static bool pause();
  static void SetPause(bool paused);
  /// Master volume 0..1.
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace eng
