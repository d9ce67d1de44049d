/*
 * Decides how the picture is drawn: a preset is picked, then turned into concrete settings. A
 * preset set for this run wins over the stored preference, and an auto result is settled by the
 * device string. Settings are worked out afresh on each call and not cached, so a new preset or
 * device shows in the next call. The run preset, the device and the last reported bad value live
 * in one static that takes no lock.
 */
#include "engine/core/Graphics.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

namespace eng {
namespace {

struct GraphicsState {
  std::optional<GraphicsPreset> runPreset;
  std::string device;
  int warnedValue = 0;  // the last unusable stored value that was reported (0: none)
};

GraphicsState& State() {
  static GraphicsState s;
  return s;
}

}  // namespace

GraphicsPreset Graphics::preset() {
  GraphicsState& s = State();
  if (s.runPreset) return *s.runPreset;
  const int stored = PlayerPrefs::GetInt(kPreferenceKey, 0);
  // The range check comes before the cast, so an out-of-range number never reaches SettingsFor,
  // which has no case for it.
  if (stored >= 0 && stored <= 3) return static_cast<GraphicsPreset>(stored);
  // One warning per bad value, since settings() comes through here on each call: a stored 7 is
  // reported once, a later 9 once more.
  if (s.warnedValue != stored) {
    s.warnedValue = stored;
    Debug::LogWarning(std::string("Preference ") + kPreferenceKey + " holds " + std::to_string(stored) +
                      ", which is no graphics preset (0 auto, 1 low, 2 medium, 3 high): auto is used");
  }
  return GraphicsPreset::Auto;
}

void Graphics::SetPreset(GraphicsPreset preset) {
  // The run preset must go, or preset() would keep returning it and the player's choice would have
  // no effect.
  State().runPreset.reset();
  PlayerPrefs::SetInt(kPreferenceKey, static_cast<int>(preset));
}

void Graphics::SetRunPreset(std::optional<GraphicsPreset> preset) { State().runPreset = preset; }

void Graphics::SetDevice(const std::string& device) { State().device = device; }

const std::string& Graphics::device() { return State().device; }

bool Graphics::softwareRasteriser() { return IsSoftwareRasteriser(State().device); }

bool Graphics::IsSoftwareRasteriser(std::string_view device) {
  // Part of the name is enough and case counts. An unset device matches nothing, so auto then
  // means high.
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
    if (device.find(name) != std::string_view::npos) return true;
  return false;
}

GraphicsSettings Graphics::settings() { return SettingsFor(preset(), softwareRasteriser()); }

GraphicsSettings Graphics::SettingsFor(GraphicsPreset preset, bool software) {
  if (preset == GraphicsPreset::Auto) preset = software ? GraphicsPreset::Low : GraphicsPreset::High;
  GraphicsSettings s;
  s.preset = preset;
  switch (preset) {
    case GraphicsPreset::Low:
      // A software rasteriser pays for every sample of every pixel: each extra edge
      // sample and each texture lookup along the road costs it frame time.
      s.msaaSamples = 0;
      s.anisotropy = 1;
      s.shadows = ShadowQuality::Nearest;
      s.effects = false;
      s.detail = false;
      s.shadowMapSize = 0;
      break;
    case GraphicsPreset::Medium:
      s.msaaSamples = 2;
      s.anisotropy = 2;
      s.shadows = ShadowQuality::All;
      s.effects = true;
      s.detail = true;
      s.shadowMapSize = 1024;
      break;
    case GraphicsPreset::Auto:
    case GraphicsPreset::High:
      s.msaaSamples = 4;
      s.anisotropy = 4;
      s.shadows = ShadowQuality::All;
      s.effects = true;
      s.detail = true;
      s.shadowMapSize = 2048;
      break;
  }
  return s;
}

const char* Graphics::Name(GraphicsPreset preset) {
  switch (preset) {
    case GraphicsPreset::Auto: return "auto";
    case GraphicsPreset::Low: return "low";
    case GraphicsPreset::Medium: return "medium";
    case GraphicsPreset::High: return "high";
  }
  return "auto";
}

// Exact lower-case names only: "high" parses, "High" gives nullopt.
std::optional<GraphicsPreset> Graphics::Parse(std::string_view name) {
  for (GraphicsPreset p : {GraphicsPreset::Auto, GraphicsPreset::Low, GraphicsPreset::Medium, GraphicsPreset::High})
    if (name == Name(p)) return p;
  return std::nullopt;
}

}  // namespace eng
