/*
 * Keeps one process-wide record of screen settings that the static methods read and write. The
 * landscape size, the size asked for and the orientation are stored separately, so turning the
 * screen never rewrites a size: width and height pick their side at each call. Nothing here
 * resizes a window; values are only held for others to read.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace eng {

namespace {
struct ScreenState {
  int landscapeW = 1280, landscapeH = 720;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool fullScreen = false;
  int askedW = 0, askedH = 0;
  int displayW = 0, displayH = 0;
};

ScreenState& State() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() {
  ScreenState& s = State();
  return portrait() ? s.landscapeH : s.landscapeW;
}
int Screen::height() {
  ScreenState& s = State();
  return portrait() ? s.landscapeW : s.landscapeH;
}
void Screen::SetResolution(int w, int h) {
  // Stored as the landscape size; portrait swaps the two sides.
  State().landscapeW = std::max(w, h);
  State().landscapeH = std::min(w, h);
}
ScreenOrientation Screen::orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation o) { State().orientation = o; }
// LandscapeLeft, LandscapeRight and AutoRotation all count as landscape. With 1280 x 720 stored,
// Portrait makes width() 720 and height() 1280.
bool Screen::portrait() {
  auto o = State().orientation;
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

bool Screen::fullScreen() { return State().fullScreen; }
void Screen::SetFullScreen(bool on) { State().fullScreen = on; }

void Screen::RequestWindowSize(int w, int h) {
  // One side without the other is no usable request, so 800 x 0 becomes 0 x 0.
  if (w <= 0 || h <= 0) w = h = 0;
  State().askedW = std::max(w, h);
  State().askedH = std::min(w, h);
}
int Screen::requestedWindowWidth() { return State().askedW; }
int Screen::requestedWindowHeight() { return State().askedH; }

void Screen::SetDisplaySize(int w, int h) {
  State().displayW = std::max(0, w);
  State().displayH = std::max(0, h);
}
int Screen::displayWidth() { return State().displayW; }
int Screen::displayHeight() { return State().displayH; }

}  // namespace eng
