// The neutral draw list of one frame: cameras and what they see, light, shadows, UI on top.
#pragma once

#include "engine/core/Math.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

/// A texture made by GlRenderer::CreateTexture; 0 means "no texture" (plain colour).
using TextureId = std::uint32_t;

/// An axis-aligned rectangle: origin (x, y) is its bottom-left corner.
struct DrawRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const DrawRect&) const = default;
};

/// The built-in unit meshes, sized and centred like the usual engines' primitives.
enum class DrawPrimitive : std::uint8_t {
  Cube,      ///< 1 x 1 x 1
  Sphere,    ///< diameter 1
  Cylinder,  ///< height 2 (along Y), diameter 1
  Capsule,   ///< height 2 (along Y) including the caps, diameter 1
  Plane,     ///< 10 x 10 on XZ, facing +Y
  Quad,      ///< 1 x 1 on XY, facing -Z
};
inline constexpr int kDrawPrimitiveCount = 6;

/// How a mesh's surface is shaded beyond its colour (the detailed qualities only).
enum class DrawSurface : std::uint8_t { Plain, Grass, Dirt, Asphalt, Water };

/// One mesh drawn with one colour (times an optional texture).
struct MeshDraw {
  DrawPrimitive primitive = DrawPrimitive::Cube;
  /// A mesh of the modelling kit (its ModelLibrary id) drawn in place of `primitive`; 0: none.
  std::uint32_t kitMesh = 0;
  Mat4 model;                   ///< local to world
  Color color = Color::White(); ///< alpha < 1 draws it blended, after the opaque meshes
  TextureId texture = 0;
  Vec2 textureOffset{0, 0};     ///< uv' = uv * textureScale + textureOffset (scrolling)
  Vec2 textureScale{1, 1};
  bool lit = true;              ///< false: plain colour, no light
  bool castShadow = true;       ///< leaves a contact shadow on the ground (not planes/quads)
  DrawSurface surface = DrawSurface::Plain;
  /// How many meshes it lies inside in its object's hierarchy (a band on a wall: 1). Where
  /// its faces meet its parent's in the same plane, the inner one shows, steadily.
  std::uint8_t layer = 0;
};

/// A line strip drawn as a camera-facing ribbon of `width` world units.
struct LineDraw {
  std::vector<Vec3> points;
  float width = 0.1f;
  Color color = Color::White();
  bool loop = false;  ///< joins the last point back to the first
};

/// One round camera-facing particle; `size` is its diameter in world units.
struct ParticleDraw {
  Vec3 position;
  float size = 0.1f;
  Color color = Color::White();
};

/// What a camera clears in its viewport before it draws.
enum class CameraClear : std::uint8_t { Color, DepthOnly, Nothing };

/// One camera: its matrices, where on the target it draws, and what it sees.
struct CameraDraw {
  Mat4 view;        ///< world to view (view looks along +Z)
  Mat4 projection;  ///< e.g. Mat4::Perspective, with the viewport's aspect
  DrawRect viewport{0, 0, 1, 1};  ///< normalised [0,1] rect of the target
  int depth = 0;                  ///< cameras draw in increasing depth
  CameraClear clear = CameraClear::DepthOnly;
  Color clearColor = Color::Black();  ///< used when clear == Color
  std::vector<MeshDraw> meshes;
  std::vector<LineDraw> lines;
  std::vector<ParticleDraw> particles;
};

/// The one directional light; `direction` is the way the light travels.
struct DirectionalLightDraw {
  Vec3 direction{0.3f, -1.0f, 0.45f};
  Color color = Color::White();
  float intensity = 1.0f;
};

/// Dark soft blobs on a horizontal ground plane under the meshes that cast shadows.
struct ContactShadowDraw {
  bool enabled = true;
  float groundHeight = 0.0f;  ///< world Y of the ground
  float opacity = 0.5f;       ///< darkness of a blob of an object resting on the ground
  float fadeHeight = 2.0f;    ///< the blob fades out as the object rises this high
  float spread = 1.4f;        ///< blob size relative to the object's footprint
};

/// Real shadows of the directional light from a depth map of a square area around
/// `center` (typically the player). Costs a depth pass and a lookup per pixel.
struct ShadowMapDraw {
  bool enabled = false;
  Vec3 center{0, 0, 0};
  float radius = 25.0f;   ///< half size of the shadowed area, world units
  int resolution = 1024;  ///< depth map texels per side
  float strength = 0.75f; ///< share of the direct light a shadow takes away (0..1)
};

/// The sky, ambient and fog a scene is seen under (colours as shown, sRGB). Without one the
/// cameras clear to their own colours, the ambient is `RenderList::ambient` and there is no fog.
struct EnvironmentDraw {
  bool enabled = false;
  Color skyZenith{0.25f, 0.52f, 0.90f, 1};
  Color skyHorizon{0.80f, 0.89f, 0.97f, 1};
  Color farGround{0.45f, 0.62f, 0.30f, 1};  ///< the ground past the level's, below the horizon
  Color ambientSky{0.60f, 0.70f, 0.85f, 1};
  Color ambientGround{0.50f, 0.44f, 0.36f, 1};
  Color groundTint = Color::White();  ///< multiplies grass and dirt
  float clouds = 0.35f;     ///< share of the sky under clouds
  float fogStart = 150.0f;  ///< metres from the camera
  float fogEnd = 600.0f;
  float shadowStrength = 0.7f;
  float time = 0.0f;        ///< seconds, for the clouds' drift and the water's waves
};

/// True for a camera whose projection is orthographic (a map, a side view, the interface).
inline bool IsOrthographic(const CameraDraw& camera) { return std::fabs(camera.projection.at(3, 3) - 1.0f) < 1e-6f; }

/// The colour a camera that clears to a colour fills its viewport with: under an environment
/// a world (perspective) camera's is the horizon's, which the fog's end meets and the
/// detailed qualities draw the sky over; any other camera's is its own.
inline Color BackgroundOf(const CameraDraw& camera, const EnvironmentDraw& environment) {
  Color c = environment.enabled && !IsOrthographic(camera) ? environment.skyHorizon : camera.clearColor;
  c.a = 1.0f;
  return c;
}

/// How a UI image is cut by its fill amount.
enum class UiFillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };

/// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
/// Radial360: 0 bottom, 1 right, 2 top, 3 left.
using UiFillOrigin = int;

/// A UI rectangle in screen pixels (origin bottom-left), plain or textured.
struct UiQuadDraw {
  DrawRect rect;
  Color color = Color::White();
  TextureId texture = 0;
  DrawRect uv{0, 0, 1, 1};  ///< part of the texture shown
  UiFillMethod fill = UiFillMethod::None;
  float fillAmount = 1.0f;  ///< 0..1, clamped
  UiFillOrigin fillOrigin = 0;
  bool fillClockwise = true;  ///< radial fill direction as seen on screen
  /// Nine-part drawing: the outer `sliceUv` of the texture on each side (its corners) is
  /// drawn `sliceBorder` pixels large and kept; edges and centre stretch. 0: one quad.
  float sliceBorder = 0;
  float sliceUv = 0;
};

enum class UiTextHAlign : std::uint8_t { Left, Center, Right };
enum class UiTextVAlign : std::uint8_t { Top, Middle, Bottom };

/// A UI text in screen pixels (origin bottom-left), laid out inside `rect`.
struct UiTextDraw {
  std::string text;  ///< UTF-8; '\n' breaks a line
  DrawRect rect;
  float fontSize = 24.0f;  ///< pixels
  Color color = Color::White();
  UiTextHAlign hAlign = UiTextHAlign::Left;
  UiTextVAlign vAlign = UiTextVAlign::Top;
  bool wrap = true;  ///< break lines at word boundaries to fit the rect's width
  float lineSpacing = 1.0f;
};

/// UI elements draw in list order, later ones on top.
using UiDraw = std::variant<UiQuadDraw, UiTextDraw>;

/// Everything the renderer needs for one frame.
struct RenderList {
  Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};  ///< the whole target, before any camera
  std::vector<CameraDraw> cameras;
  DirectionalLightDraw light;
  Color ambient{0.35f, 0.35f, 0.4f, 1.0f};
  ContactShadowDraw contactShadow;
  ShadowMapDraw shadowMap;
  EnvironmentDraw environment;
  std::vector<UiDraw> ui;

  UiQuadDraw& AddQuad(const UiQuadDraw& q) { return std::get<UiQuadDraw>(ui.emplace_back(q)); }
  UiTextDraw& AddText(const UiTextDraw& t) { return std::get<UiTextDraw>(ui.emplace_back(t)); }
  void Clear() {
    cameras.clear();
    ui.clear();
  }
};

}  // namespace eng
