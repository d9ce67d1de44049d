// How a surface looks: a name, a colour and a main texture (picture name) with offset and
// scale, addressed by the property names "_Color" and "_MainTex" as the usual shaders name them.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"

namespace eng {

/// What the renderer paints a surface as: ground and water get their own shading
/// (variation of the grass, grain of the asphalt, moving water) at the higher qualities.
enum class MaterialSurface : unsigned char { Plain, Grass, Dirt, Asphalt, Water };

struct Material {
  static constexpr bool kIsRecord = true;
  std::string name = "Default";
  Color color = Color::White();
  /// Picture name the renderer resolves; empty: plain colour.
  std::string mainTexture;
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  /// Drawn in its plain colour, without light.
  bool unlit = false;

  /// True for "_MainTex" and "_Color".
  static bool HasProperty(const std::string& property);
  /// For "_MainTex"; any other name logs a warning and changes nothing (reads give zero).
  void SetTextureOffset(const std::string& property, Vec2 offset);
  Vec2 GetTextureOffset(const std::string& property) const;
  void SetTextureScale(const std::string& property, Vec2 scale);
  Vec2 GetTextureScale(const std::string& property) const;
  /// For "_Color".
  void SetColor(const std::string& property, Color c);
  Color GetColor(const std::string& property) const;

  /// The surface its name makes it: "Grass", "Hill" grass; "Dirt", "Sand", "Mud", "Trail"
  /// dirt; "Asphalt", "Road", "Lot", "Tarmac" asphalt; "Sea", "Water", "Pond", "River"
  /// and "Lake" water (the first word of the name, any case); anything else plain.
  MaterialSurface surface() const;

  bool operator==(const Material&) const = default;
  static void Reflect(TypeBuilder<Material>& t);
};

}  // namespace eng
