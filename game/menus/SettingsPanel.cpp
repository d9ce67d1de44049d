/*
 * Lets the player change volumes, fullscreen, window size and graphics quality, and reset
 * progress. Volume and fullscreen changes take one path: the value is written to the preferences,
 * then ApplyStoredSettings reads it back and applies it, so a change and a fresh start behave
 * alike. Window size is stored and requested directly, while quality goes through the graphics
 * layer. Refresh brings the controls in line with the current state, and Update keeps the labels
 * current while the panel is visible.
 */
#include "game/menus/SettingsPanel.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Graphics.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSystem.h"
#include "game/core/CurrentRecord.h"

namespace game {

namespace {

// A missing key counts as 100, and a stored value out of range is pulled in: 250 gives 1.0 and -5
// gives 0.
float Percent(const char* key) { return std::clamp(eng::PlayerPrefs::GetInt(key, 100), 0, 100) / 100.0f; }
// Rounds instead of cutting off: 0.756 is stored as 76, where a plain cast would give 75.
void StorePercent(const char* key, float v) {
  eng::PlayerPrefs::SetInt(key, static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 100)));
}

/// "QUALITY: HIGH", or "QUALITY: AUTO (LOW)" with what auto came to on this machine.
std::string QualityText() {
  auto upper = [](std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  const eng::GraphicsPreset p = eng::Graphics::preset();
  std::string text = "QUALITY: " + upper(eng::Graphics::Name(p));
  if (p == eng::GraphicsPreset::Auto) text += " (" + upper(eng::Graphics::Name(eng::Graphics::settings().preset)) + ")";
  return text;
}

/// The window sizes offered, all of the game's own 16:9 shape.
struct WindowSize {
  int w, h;
};
// Keep the widths ascending and unique: NextWindowSize takes the first wider entry, and
// StoredWindowSize finds the height from the width alone.
constexpr WindowSize kWindowSizes[] = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

// A display size of zero or less counts as unknown and rules nothing out. Otherwise both sides
// must fit: a 1366 x 768 display accepts 1280 x 720 but not 1600 x 900.
bool FitsDisplay(const WindowSize& s) {
  const int dw = eng::Screen::displayWidth(), dh = eng::Screen::displayHeight();
  return dw <= 0 || dh <= 0 || (s.w <= dw && s.h <= dh);
}

/// "WINDOW: 1600 x 900", the size the window has when it is not fullscreen.
std::string WindowSizeText() {
  int w = eng::Screen::requestedWindowWidth(), h = eng::Screen::requestedWindowHeight();
  // Without a requested size the current screen is used, longer side first, so a portrait 720 x
  // 1280 reads as 1280 x 720.
  if (w <= 0) {
    w = std::max(eng::Screen::width(), eng::Screen::height());
    h = std::min(eng::Screen::width(), eng::Screen::height());
  }
  return "WINDOW: " + std::to_string(w) + " x " + std::to_string(h);
}

}  // namespace

// Only the width is stored; the table supplies the height, so 1600 gives 900. On false, width and
// height are left untouched.
bool SettingsPanel::StoredWindowSize(int& width, int& height) {
  if (!eng::PlayerPrefs::HasKey(kWindowWidth)) return false;
  const int stored = eng::PlayerPrefs::GetInt(kWindowWidth);
  for (const WindowSize& s : kWindowSizes)
    if (stored == s.w) {
      width = s.w;
      height = s.h;
      return true;
    }
  eng::Debug::LogWarning("Settings: window width " + std::to_string(stored) +
                         " is not one of the offered sizes; the window keeps its size");
  return false;
}

void SettingsPanel::ApplyStoredVolumes() {
  const float sound = Percent(kSoundVolume);
  // One sound preference drives two buses, so effects and engine noise keep the same level.
  eng::AudioSystem::SetBusVolume(eng::AudioBus::Effects, sound);
  eng::AudioSystem::SetBusVolume(eng::AudioBus::Engine, sound);
  eng::AudioSystem::SetBusVolume(eng::AudioBus::Music, Percent(kMusicVolume));
}

void SettingsPanel::ApplyStoredSettings() {
  ApplyStoredVolumes();
  // Until fullscreen has been chosen once there is no key, and the window's mode is left alone.
  if (eng::PlayerPrefs::HasKey(kFullscreen)) eng::Screen::SetFullScreen(eng::PlayerPrefs::GetInt(kFullscreen) != 0);
}

void SettingsPanel::Awake() {
  ApplyStoredSettings();
  // The listeners hold this Ref instead of a bare pointer and test it when they fire, in case a
  // slider outlives the panel.
  eng::Ref<SettingsPanel> self(this);
  if (MusicSlider)
    MusicSlider->onValueChanged.AddListener([self] {
      if (self && self->MusicSlider) self->SetMusicVolume(self->MusicSlider->value());
    });
  if (SoundSlider)
    SoundSlider->onValueChanged.AddListener([self] {
      if (self && self->SoundSlider) self->SetSoundVolume(self->SoundSlider->value());
    });
}

void SettingsPanel::Update() {
  // Only the labels are polled, and only while visible; the sliders are set in Refresh, so a drag
  // is not disturbed.
  if (!Panel || !Panel->activeInHierarchy()) return;
  if (FullscreenLabel) FullscreenLabel->text = eng::Screen::fullScreen() ? "FULLSCREEN: ON" : "FULLSCREEN: OFF";
  if (QualityLabel) QualityLabel->text = QualityText();
  if (WindowSizeLabel) WindowSizeLabel->text = WindowSizeText();
}

// Sets the sliders without notifying; otherwise filling them in would run the listeners and store
// the volumes again. It also hides the reset question, so that never stays up after the panel is
// reopened or another setting is switched.
void SettingsPanel::Refresh() {
  if (MusicSlider) MusicSlider->SetValueWithoutNotify(Percent(kMusicVolume));
  if (SoundSlider) SoundSlider->SetValueWithoutNotify(Percent(kSoundVolume));
  if (FullscreenLabel) FullscreenLabel->text = eng::Screen::fullScreen() ? "FULLSCREEN: ON" : "FULLSCREEN: OFF";
  if (QualityLabel) QualityLabel->text = QualityText();
  if (WindowSizeLabel) WindowSizeLabel->text = WindowSizeText();
  if (ResetConfirmation) ResetConfirmation->SetActive(false);
}

void SettingsPanel::Open() {
  if (Panel) Panel->SetActive(true);
  Refresh();
}

void SettingsPanel::Close() {
  if (Panel) Panel->SetActive(false);
}

void SettingsPanel::SetMusicVolume(float volume) {
  // Must come before the apply step, which takes the volume from the preferences and not from the
  // argument.
  StorePercent(kMusicVolume, volume);
  ApplyStoredSettings();
}

void SettingsPanel::SetSoundVolume(float volume) {
  StorePercent(kSoundVolume, volume);
  ApplyStoredSettings();
}

void SettingsPanel::ToggleFullscreen() {
  // Flips what the window really is, not what was last stored, so a press still has an effect when
  // the two differ.
  eng::PlayerPrefs::SetInt(kFullscreen, eng::Screen::fullScreen() ? 0 : 1);
  ApplyStoredSettings();
  Refresh();
}

void SettingsPanel::NextQuality() {
  // Relies on the presets being numbered 0 to 3: after 3, (3 + 1) % 4 leads back to 0. A new
  // preset needs a new divisor.
  const int next = (static_cast<int>(eng::Graphics::preset()) + 1) % 4;
  eng::Graphics::SetPreset(static_cast<eng::GraphicsPreset>(next));
  eng::Debug::Log(std::string("Settings: graphics quality ") + eng::Graphics::Name(eng::Graphics::preset()));
  Refresh();
}

void SettingsPanel::NextWindowSize() {
  int w = eng::Screen::requestedWindowWidth();
  if (w <= 0) w = std::max(eng::Screen::width(), eng::Screen::height());
  // The first offered size wider than today's that fits; past the largest, the smallest.
  const WindowSize* next = &kWindowSizes[0];
  // From 1280 the next is 1600 if it fits; on a 1366 x 768 display no wider entry does, so the
  // choice wraps to 960. A width outside the list, such as 1000, moves on to 1280.
  for (const WindowSize& s : kWindowSizes)
    if (s.w > w && FitsDisplay(s)) {
      next = &s;
      break;
    }
  eng::PlayerPrefs::SetInt(kWindowWidth, next->w);
  eng::Screen::RequestWindowSize(next->w, next->h);
  eng::Debug::Log("Settings: window size " + std::to_string(next->w) + "x" + std::to_string(next->h));
  Refresh();
}

// Only raises the question; the record stays untouched until ConfirmReset.
void SettingsPanel::AskReset() {
  if (ResetConfirmation) ResetConfirmation->SetActive(true);
}

void SettingsPanel::CancelReset() {
  if (ResetConfirmation) ResetConfirmation->SetActive(false);
}

void SettingsPanel::ConfirmReset() {
  // The consent answer and these settings are preferences and stay.
  ResetRecord();
  eng::Debug::Log("Settings: progress reset");
  CancelReset();
}

void SettingsPanel::Reflect(eng::TypeBuilder<SettingsPanel>& t) {
  t.Field("Panel", &SettingsPanel::Panel)
      .Field("MusicSlider", &SettingsPanel::MusicSlider)
      .Field("SoundSlider", &SettingsPanel::SoundSlider)
      .Field("FullscreenLabel", &SettingsPanel::FullscreenLabel)
      .Field("QualityLabel", &SettingsPanel::QualityLabel)
      .Field("WindowSizeLabel", &SettingsPanel::WindowSizeLabel)
      .Field("ResetConfirmation", &SettingsPanel::ResetConfirmation)
      .Method("Open", &SettingsPanel::Open)
      .Method("Close", &SettingsPanel::Close)
      .Method("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
      .Method("NextQuality", &SettingsPanel::NextQuality)
      .Method("NextWindowSize", &SettingsPanel::NextWindowSize)
      .Method("AskReset", &SettingsPanel::AskReset)
      .Method("ConfirmReset", &SettingsPanel::ConfirmReset)
      .Method("CancelReset", &SettingsPanel::CancelReset);
}

}  // namespace game
