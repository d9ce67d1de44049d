// The light and the sky a scene is seen under: the sun and its shadows, the sky and ground
// ambient, the sky's gradient, sun disc and clouds, the distance fog and the far ground
// beyond the level. A scene holds its looks in one Environment (one per mode where several
// modes share the scene); the game picks the look by name, and the first serves otherwise.
// Colours are written as they show (sRGB); the renderer lights in linear space.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct EnvironmentLook {
  static constexpr bool kIsRecord = true;
  std::string name;
  Color skyZenith{0.25f, 0.52f, 0.90f, 1};
  Color skyHorizon{0.80f, 0.89f, 0.97f, 1};
  /// The ground past the level's own, up to the horizon, before the fog.
  Color farGround{0.45f, 0.62f, 0.30f, 1};
  /// Degrees over the horizon, and round from +Z towards +X.
  float sunElevation = 45.0f;
  float sunAzimuth = 35.0f;
  Color sunColor{1.0f, 0.95f, 0.86f, 1};
  float sunIntensity = 1.0f;
  /// The light of the sky from above and of the ground's bounce from below.
  Color ambientSky{0.60f, 0.70f, 0.85f, 1};
  Color ambientGround{0.50f, 0.44f, 0.36f, 1};
  /// Multiplies the colours of grass and dirt: the same fields green on a farm, olive at a base.
  Color groundTint = Color::White();
  /// Share of the sky under clouds (0 to 1).
  float clouds = 0.35f;
  /// The fog starts at this distance (metres) and hides everything at the end.
  float fogStart = 150.0f;
  float fogEnd = 600.0f;
  /// Share of the sun a shadow takes away (0 to 1).
  float shadowStrength = 0.7f;

  /// Way the sunlight travels (a unit vector pointing down).
  Vec3 sunDirection() const;
  bool operator==(const EnvironmentLook&) const = default;
  static void Reflect(TypeBuilder<EnvironmentLook>& t);
};

class Environment final : public Component {
 public:
  static void Reflect(TypeBuilder<Environment>& t);
  /// The first is the scene's own look; the others are picked by name.
  std::vector<EnvironmentLook> looks;

  /// The look named `name` is used from now on wherever a scene's environment has one
  /// (the game names the mode being played); empty: every scene's first look.
  static void Choose(const std::string& name);
  static const std::string& chosen();
  /// The look of the enabled environment enabled last: the chosen one, else its first;
  /// null when no environment is enabled (or it has no looks).
  static const EnvironmentLook* Current();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
