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
};

}  // namespace eng
