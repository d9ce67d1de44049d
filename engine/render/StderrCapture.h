// Holds back what system libraries print on stderr while a device starts (ALSA's card
// search, Wayland's XDG_RUNTIME_DIR complaint), so it reaches the log as one labelled
// information line instead of looking like errors of the game.
#pragma once

#include <string>

namespace eng {

class StderrCapture {
 public:
  /// Starts holding back stderr; `what` names the start-up in the log line.
  explicit StderrCapture(std::string what);
  /// Stops (if not stopped yet).
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  /// Gives stderr back and logs what was held back, if anything; returns that text.
  std::string Finish();

 private:
  std::string what_;
  int saved_ = -1;
  int file_ = -1;
};

}  // namespace eng
