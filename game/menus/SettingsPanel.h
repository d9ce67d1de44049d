// The settings of the main menu: music and sound volume, fullscreen, the window size, the graphics quality
// (auto, low, medium, high), the way to the controls screen, and a progress reset behind a
// confirmation. The choices live in the preference store and apply at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class SettingsPanel : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<SettingsPanel>& t);
  /// The panel Open shows and Close hides (this component sits on an object that stays active).
  eng::Ref<eng::GameObject> Panel;
  eng::Ref<eng::Slider> MusicSlider;
  eng::Ref<eng::Slider> SoundSlider;
  eng::Ref<eng::Text> FullscreenLabel;
  eng::Ref<eng::Text> QualityLabel;
  eng::Ref<eng::Text> WindowSizeLabel;
  eng::Ref<eng::GameObject> ResetConfirmation;

  /// Preference keys: volumes in percent (default 100), fullscreen 0 or 1.
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kSoundVolume = "SoundVolume";
  static constexpr const char* kFullscreen = "Fullscreen";
  /// The window's width when not fullscreen, one of the offered 16:9 sizes.
  static constexpr const char* kWindowWidth = "WindowWidth";

  /// Applies the stored settings (also while the panel is closed) and wires the sliders.
  void Awake() override;
  /// The fullscreen label follows the window's real state, which the display may settle a
  /// moment after a toggle (or refuse).
  void Update() override;

  void Open();
  void Close();
  void SetMusicVolume(float volume);
  void SetSoundVolume(float volume);
  void ToggleFullscreen();
  /// The next graphics preset: auto, low, medium, high, then auto again.
  void NextQuality();
  /// The next window size of the list that fits the display, after the largest the smallest.
  void NextWindowSize();
  /// The stored window size, if there is a good one (a bad entry is ignored with a warning);
  /// the game opens its window at it unless the command line names a size.
  static bool StoredWindowSize(int& width, int& height);
  void AskReset();
  void ConfirmReset();
  void CancelReset();

  /// The volumes, and fullscreen on the screen.
  static void ApplyStoredSettings();
  /// The sound volume on the mixer's effects and engine buses, the music volume on its
  /// music bus (every scene's music follows it); also at the start of every run.
  static void ApplyStoredVolumes();

 private:
  void Refresh();
};

}  // namespace game
