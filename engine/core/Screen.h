// The screen: size in pixels and orientation (portrait swaps the landscape sides).
#pragma once

namespace eng {

enum class ScreenOrientation { LandscapeLeft, Portrait, LandscapeRight, PortraitUpsideDown, AutoRotation };

class Screen {
 public:
  static int width();
  static int height();
  /// Size of the landscape window; portrait swaps the sides.
  static void SetResolution(int width, int height);
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation o);
  static bool portrait();
  /// Whether the game fills the display; a window frontend follows changes of it.
  static bool fullScreen();
  static void SetFullScreen(bool on);
  /// The window size the player asked for (landscape sides; portrait turns it), applied by
  /// a window frontend whenever the game is not fullscreen. 0 x 0: none asked for.
  static void RequestWindowSize(int width, int height);
  static int requestedWindowWidth();
  static int requestedWindowHeight();
  /// The display's usable size as the window frontend found it; 0 x 0 without a display.
  static void SetDisplaySize(int width, int height);
  static int displayWidth();
  static int displayHeight();
};

}  // namespace eng
