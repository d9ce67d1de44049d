// The graphics quality the game draws with: a preset (auto, low, medium, high) the player
// picks in the settings (kept in the preferences) or a run asks for on its command line,
// turned into what the renderer does (edge smoothing, texture filtering along grazing
// views, shadows, effects). Auto picks low on a software rasteriser, which cannot afford
// the rest. The renderer reports the device it found once; a window and the offscreen
// pictures follow the settings frame by frame, so a change applies at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class GraphicsPreset : int { Auto = 0, Low = 1, Medium = 2, High = 3 };

enum class ShadowQuality : int {
  Off,      ///< no shadows
  Nearest,  ///< contact shadows of the casters nearest the camera only
  All,      ///< contact shadows of every caster
};

struct GraphicsSettings {
  GraphicsPreset preset = GraphicsPreset::High;  ///< the resolved one, never Auto
  int msaaSamples = 4;   ///< multisampling of the edges; 0 = off
  int anisotropy = 4;    ///< texture samples along grazing views; 1 = plain mipmaps
  ShadowQuality shadows = ShadowQuality::All;
  bool effects = true;   ///< optional effects on top of the picture
  /// Light worked out per pixel: soft sun shadows from a depth map, clouds, the grain of
  /// the ground, moving water. Off: light per vertex, a plain sky gradient and the fog.
  bool detail = true;
  int shadowMapSize = 2048;  ///< texels per side of the sun's shadow map; 0 = none
  bool operator==(const GraphicsSettings&) const = default;
};

class Graphics {
 public:
  /// The preference key holding the player's preset (0 auto, 1 low, 2 medium, 3 high).
  static constexpr const char* kPreferenceKey = "GraphicsQuality";
  /// Contact shadows drawn at most with ShadowQuality::Nearest.
  static constexpr int kNearestShadows = 24;

  /// What this run draws with: the command line's preset, else the player's, else auto.
  static GraphicsPreset preset();
  /// The player's choice: kept in the preferences and applied from the next frame on
  /// (it also replaces a preset the command line asked for).
  static void SetPreset(GraphicsPreset preset);
  /// A preset for this run only (--graphics); nullopt goes back to the player's.
  static void SetRunPreset(std::optional<GraphicsPreset> preset);

  /// The GL renderer string the first context found ("llvmpipe (LLVM 15.0.6, 256 bits)").
  static void SetDevice(const std::string& device);
  static const std::string& device();
  static bool softwareRasteriser();
  /// Whether `device` names a software rasteriser (llvmpipe, softpipe, swrast, ...).
  static bool IsSoftwareRasteriser(std::string_view device);

  /// The chosen preset resolved for the device.
  static GraphicsSettings settings();
  /// What `preset` means; auto is low on a software rasteriser and high elsewhere.
  static GraphicsSettings SettingsFor(GraphicsPreset preset, bool softwareRasteriser);

  static const char* Name(GraphicsPreset preset);  ///< "auto", "low", "medium", "high"
  static std::optional<GraphicsPreset> Parse(std::string_view name);
};

}  // namespace eng
