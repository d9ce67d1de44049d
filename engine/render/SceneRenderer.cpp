/*
 * Draws one camera's view at a time with OpenGL 3.3. Init builds the shader variants, the built-in
 * shapes and the streaming buffers, and must succeed before DrawCamera is used. DrawCamera may
 * first render the sun's shadow map, then clears its viewport, sorts the meshes into instanced
 * batches and draws opaque meshes, sky, contact shadows, lines, blended meshes and particles in
 * that order. The shadow map pass and the mesh passes share one instance buffer, and SlotOf adds a
 * model to the shared mesh list when it is first met. GL state carries over from pass to pass, so
 * their order matters.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/media/ModelShape.h"
#include "engine/render/GlApi.h"
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {
namespace {

// Value noise for the ground, the water and the clouds (no sine hash: steady on every
// driver at world coordinates of a few kilometres), put where a source says @NOISE@.
const char* kNoise = R"(
float Hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), u.x), u.y);
}
float Fbm(vec2 p) { return 0.5 * Noise(p) + 0.25 * Noise(p * 2.02 + 13.7) + 0.125 * Noise(p * 4.03 + 27.1); }
)";

// Replaces the first marker only; a source without one comes back unchanged. The 7 is the length
// of the marker.
std::string WithNoise(const std::string& source) {
  std::string s = source;
  const size_t at = s.find("@NOISE@");
  if (at != std::string::npos) s.replace(at, 7, kNoise);
  return s;
}

// Colours arrive as they show (sRGB) and are lit in linear space, then shown gamma-correct.
// Two kinds of program, variants by #define:
//  - plain (the low quality): sun and sky/ground ambient per vertex, exact for the flat faces
//    of boxes and planes and smooth enough on the round ones, and fog per pixel from a
//    single interpolated depth, so a pixel costs a software rasteriser only a few
//    instructions;
//  - DETAILED: light per pixel with the sun's soft shadows from the shadow map, the grain
//    and patches of the ground, water that moves and mirrors the sky, and the fog.
// TEXTURED samples the texture.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUvTransform;
layout(location = 12) in float iLit;
layout(location = 13) in float iSurface;
layout(location = 14) in float iLayer;
uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCamPos;
uniform vec3 uCamForward;
uniform vec2 uFog;  // fog share = clamp(depth * x + y)
uniform vec3 uGroundTint;
out vec2 vUv;
out float vFog;
#ifdef DETAILED
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // world units, about two texels of the map
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vLit;
flat out int vSurface;
out vec3 vShadowCoord;
#else
out vec4 vColor;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
  // A part inside a part wins where their faces share a plane: a few dozen steps of the
  // depth buffer nearer, millimetres at the chase camera's distances.
  gl_Position.z -= iLayer * 3e-6 * gl_Position.w;
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vUv = aUv * iUvTransform.zw + iUvTransform.xy;
  vFog = iLit * clamp(dot(world.xyz - uCamPos, uCamForward) * uFog.x + uFog.y, 0.0, 1.0);
  // Grass and dirt take the look's tint (linear in the detailed program, shown in the plain one).
  vec3 colour = iSurface > 0.5 && iSurface < 2.5 ? iColor.rgb * uGroundTint : iColor.rgb;
#ifdef DETAILED
  vec3 linear = pow(colour, vec3(2.2));
  vWorld = world.xyz;
  vNormal = n;
  vColor = vec4(linear, iColor.a);
  vLit = iLit;
  vSurface = int(iSurface + 0.5);
  // Looked up a little off the surface, so the filter's outer taps do not find the
  // surface itself in the map (rings of false shadow on the ground).
  vShadowCoord = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#else
  // The shown colour of (linear colour x light) is the shown colour times the shown light,
  // as the shown colour is a power of the linear one: one power a vertex.
  vec3 light = mix(uAmbientGround, uAmbientSky, 0.5 + 0.5 * n.y) + uLightColor * max(dot(n, uToLight), 0.0);
  vColor = vec4(mix(iColor.rgb, colour * pow(light, vec3(1.0 / 2.2)), iLit), iColor.a);
#endif
}
)";

// The inputs under each #ifdef must match the outputs of the vertex shader built with the same
// defines. The detailed path works in linear light from start to end and applies the 1/2.2 power
// once, after the fog; the plain path receives colours that are already lit and shown, so it only
// multiplies by the texture and mixes in the fog. With vLit at 0 the detailed path falls back to
// the unlit base colour.
const char* kMeshFs = R"(
in vec2 vUv;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;  // shown colour in the plain program, linear in the detailed one
#ifdef DETAILED
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vLit;
flat in int vSurface;
in vec3 vShadowCoord;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCamPos;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform float uTime;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;  // 0: no shadow map
uniform float uShadowTexel;
uniform int uShadowReach;       // filter taps: (2 * reach + 1) squared
@NOISE@
// 1 where a pixel spans under a third of a pattern's wave, 0 from one wave on.
float Fine(float wavesPerPixel) { return clamp(1.5 - 1.5 * wavesPerPixel, 0.0, 1.0); }
vec3 SkyColour(vec3 dir) { return mix(uSkyHorizon, uSkyZenith, sqrt(clamp(dir.y, 0.0, 1.0))); }
float SunShadow() {
  vec3 c = vShadowCoord;
  if (uShadowStrength <= 0.0 || c.z >= 1.0) return 1.0;
  float sum = 0.0;
  for (int i = -uShadowReach; i <= uShadowReach; ++i)
    for (int j = -uShadowReach; j <= uShadowReach; ++j)
      sum += texture(uShadowMap, vec3(c.xy + vec2(i, j) * (1.4 * uShadowTexel), c.z));
  float side = 2.0 * float(uShadowReach) + 1.0;
  float lit = sum / (side * side);
  // Fade out towards the map's rim rather than end at a line.
  float rim = 2.0 * max(abs(c.x - 0.5), abs(c.y - 0.5));
  lit = mix(lit, 1.0, smoothstep(0.8, 1.0, rim));
  return 1.0 - uShadowStrength * (1.0 - lit);
}
#else
in vec4 vColor;
#endif
out vec4 oColor;
void main() {
#ifdef DETAILED
  vec3 base = vColor.rgb;
  float alpha = vColor.a;
#ifdef TEXTURED
  vec4 t = texture(uTexture, vUv);
  base *= pow(t.rgb, vec3(2.2));
  alpha *= t.a;
  if (alpha < 0.5) discard;
#endif
  vec3 n = normalize(vNormal);
  vec3 toCam = normalize(uCamPos - vWorld);
  vec2 p = vWorld.xz;
  bool top = n.y > 0.5;
  // Fine patterns fade to their mean where a pixel covers more than a wave of them, so
  // the far ground does not shimmer or show rings.
  vec2 footprint = fwidth(p);
  float reach = max(footprint.x, footprint.y);
  if (vSurface == 1 && top) {  // grass: broad patches, drier spots, tufts
    base *= 1.0 + 0.36 * (Fbm(p * 0.045) - 0.44) + 0.12 * (Noise(p * 1.9) - 0.5) * Fine(reach * 1.9);
    base = mix(base, base * vec3(1.18, 1.06, 0.62), 0.55 * smoothstep(0.55, 0.8, Noise(p * 0.021 + 7.0)));
  } else if (vSurface == 2 && top) {  // dirt: ruts and stones
    base *= 1.0 + 0.30 * (Fbm(p * 0.09) - 0.44) * Fine(reach * 0.36) + 0.16 * (Noise(p * 2.3) - 0.5) * Fine(reach * 2.3);
  } else if (vSurface == 3 && top) {  // asphalt: grain and worn patches
    base *= 1.0 + 0.10 * (Hash(floor(p * 24.0)) - 0.5) * Fine(reach * 24.0) + 0.16 * (Fbm(p * 0.07) - 0.44);
  }
  float shadow = SunShadow();
  vec3 ambient = mix(uAmbientGround, uAmbientSky, 0.5 + 0.5 * n.y);
  vec3 colour = base * (ambient + uLightColor * max(dot(n, uToLight), 0.0) * shadow);
  if (vSurface == 4 && top) {  // water: moving waves mirror the sky, the sun glints
    float t = uTime;
    vec2 slope = vec2(cos(p.x * 0.37 + t * 1.3) + 0.6 * cos(p.x * 0.83 + p.y * 0.51 - t * 1.9),
                      sin(p.y * 0.41 + t * 1.1) + 0.5 * sin(p.y * 0.93 - p.x * 0.29 + t * 2.3));
    slope += 0.35 * vec2(Noise(p * 0.9 + t * 0.6), Noise(p.yx * 0.9 - t * 0.5)) - 0.175;
    vec3 wn = normalize(vec3(slope.x * 0.07, 1.0, slope.y * 0.07));
    vec3 r = reflect(-toCam, wn);
    r.y = abs(r.y);
    float fresnel = 0.08 + 0.72 * pow(1.0 - max(dot(wn, toCam), 0.0), 4.0);
    colour = mix(colour, SkyColour(r), fresnel);
    colour += uLightColor * shadow * 2.5 * pow(max(dot(r, uToLight), 0.0), 180.0);
  }
  colour = mix(base, colour, vLit);
  colour = mix(colour, uFogColor, smoothstep(0.0, 1.0, vFog));
  vec4 color = vec4(pow(colour, vec3(1.0 / 2.2)), alpha);
#else
  vec4 color = vColor;
#ifdef TEXTURED
  color *= texture(uTexture, vUv);
  // Cut-out: the clear parts of a picture (an arrow, a ring) leave what is behind them.
  if (color.a < 0.5) discard;
#endif
  color.rgb = mix(color.rgb, uFogColor, vFog);
#endif
  oColor = color;
}
)";

// The sky behind everything opaque (the detailed qualities): a gradient from the horizon
// to the zenith, the sun's disc and glow and soft drifting clouds; below the horizon the
// ground beyond the level's own, lit as the ground is and fading into the same fog, so
// the level's end melts into the distance. One triangle over the viewport at the far
// plane, so only where nothing else was drawn, with the view ray blended from its corners.
const char* kSkyCommon = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uCamForward;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uFarGround;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uGroundY;
uniform float uClouds;
uniform float uTime;
@NOISE@
vec3 SkyAt(vec3 dir) {
  if (dir.y >= 0.0) {
    vec3 colour = mix(uSkyHorizon, uSkyZenith, sqrt(dir.y));
    float toSun = max(dot(dir, uToLight), 0.0);
    colour += uLightColor * (3.0 * smoothstep(0.9993, 0.9996, toSun) + 0.25 * pow(toSun, 24.0));
    vec2 q = dir.xz / (dir.y + 0.12) * 1.6 + vec2(uTime * 0.004, uTime * 0.0015);
    float c = Fbm(q) + 0.5 * Noise(q * 4.1) - 0.22;
    float from = 0.95 - 0.7 * uClouds;  // no clouds at 0, a few at 0.3, a grey sky at 1
    float cover = uClouds > 0.0 ? smoothstep(from, from + 0.22, c) * smoothstep(0.0, 0.18, dir.y) : 0.0;
    vec3 cloud = mix(uSkyHorizon * 0.92, vec3(1.0), 0.55 + 0.45 * smoothstep(0.4, 1.0, c)) + uLightColor * 0.12 * pow(toSun, 6.0);
    colour = mix(colour, cloud, cover * 0.9);
    return colour;
  }
  float t = dir.y < -1e-4 ? (uGroundY - uCamPos.y) / dir.y : 1e6;
  if (t <= 0.0) t = 1e6;
  vec3 ground = uFarGround * (uAmbientSky + uLightColor * max(uToLight.y, 0.0));
  ground *= 1.0 + 0.36 * (Fbm((uCamPos.xz + dir.xz * t) * 0.045) - 0.44);
  float fog = clamp(t * dot(dir, uCamForward) * uFog.x + uFog.y, 0.0, 1.0);
  return mix(ground, uFogColor, smoothstep(0.0, 1.0, fog));
}
)";

// Needs no vertex buffer: vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1,
// 3), a triangle that covers the whole viewport. Setting z equal to w puts it at depth 1. Each
// corner is taken back to a world point on the far plane, and the camera position is subtracted to
// get the ray.
const char* kSkyVs = R"(
@SKY@
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uCamPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The blended ray is not of unit length, and SkyAt reads dir.y as a height and takes dot products
// for angles, so it is normalised first.
const char* kSkyFs = R"(
@SKY@
in vec3 vRay;
out vec4 oColor;
void main() { oColor = vec4(pow(SkyAt(normalize(vRay)), vec3(1.0 / 2.2)), 1.0); }
)";

/// The sky's colour function put where a source says @SKY@.
std::string WithSky(const std::string& source) {
  // The noise is expanded inside the sky text before that text is inserted, so the result needs no
  // further pass through WithNoise.
  std::string s = source;
  const size_t at = s.find("@SKY@");
  if (at != std::string::npos) s.replace(at, 5, WithNoise(kSkyCommon));
  return s;
}

// Depth only, from the light, for the shadow map.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Nothing to compute: the depth of each fragment is written without any shader output, and the
// shadow map has no colour attachment.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// iCenter carries the blob's world position in xyz and its opacity in w; iAxes holds two half axes
// on the ground plane, each as an x, z pair. The corner (1, 1) lands at the centre plus both axes,
// so the square becomes a rotated rectangle lying flat at iCenter.y.
const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenter;
layout(location = 2) in vec4 iAxes;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vAlpha;
void main() {
  vec2 xz = iCenter.xz + iAxes.xy * aCorner.x + iAxes.zw * aCorner.y;
  gl_Position = uViewProj * vec4(xz.x, iCenter.y, xz.y, 1.0);
  vCorner = aCorner;
  vAlpha = iCenter.w;
}
)";

// The distance is measured in corner space, where the ellipse is a unit circle: full strength up
// to 0.3, fading to nothing at 1. The corners of the square lie at about 1.41 and are therefore
// clear.
const char* kShadowFs = R"(#version 330 core
in vec2 vCorner;
in float vAlpha;
out vec4 oColor;
void main() {
  // No discard: fully transparent corners blend to nothing and early depth stays on.
  float a = vAlpha * (1.0 - smoothstep(0.3, 1.0, length(vCorner)));
  oColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// The points arrive in world space, already widened into ribbons by DrawLines, so only the
// projection is left.
const char* kLineVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * vec4(aPosition, 1.0);
  vColor = aColor;
}
)";

const char* kLineFs = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// The corners are added after the view transform, so the square always faces the camera. Corners
// run from -1 to 1, hence the half: a size of 2 reaches 1 unit to each side of the centre.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec4 p = uView * vec4(iPositionSize.xyz, 1.0);
  p.xy += aCorner * (iPositionSize.w * 0.5);
  gl_Position = uProj * p;
  vCorner = aCorner;
  vColor = iColor;
}
)";

// Makes the square a round dot, solid out to 0.55 of its radius and soft from there to the edge.
// Pixels that would add next to nothing are dropped before blending.
const char* kParticleFs = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 oColor;
void main() {
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vCorner)));
  if (a <= 0.003) discard;
  oColor = vec4(vColor.rgb, a);
}
)";

// Unit square corners for shadow blobs and particles, as a 4-vertex triangle strip.
const float kCorners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

/// A vertex array of instanced quads: the shared corners (attribute 0, two floats each) and
/// a stream of instances (`stride` bytes each) carrying two vec4 attributes (1 and 2) at
/// the given offsets, one per instance.
void MakeCornerInstances(GLuint cornerVbo, GLuint& vao, GLuint& vbo, GLsizei stride, size_t first, size_t second) {
  gl::GenVertexArrays(1, &vao);
  gl::GenBuffers(1, &vbo);
  gl::BindVertexArray(vao);
  // An attribute keeps the array buffer that is bound when its pointer is set. The corners must
  // therefore be bound for attribute 0 and the instance stream for attributes 1 and 2; swapping
  // the binds would read the wrong data.
  gl::BindBuffer(GL_ARRAY_BUFFER, cornerVbo);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
  for (GLuint attribute : {1u, 2u}) {
    gl::EnableVertexAttribArray(attribute);
    gl::VertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride, Offset(attribute == 1 ? first : second));
    gl::VertexAttribDivisor(attribute, 1);
  }
}

// Columns 0 to 2 of a model matrix are its axes with their scale, and column 3 is its position;
// the bottom row is left out.
Vec3 Column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

// Contact shadows: an object whose bottom is this close to the ground rests on it or on a
// slab on it (a road, a kerb); a slab is at most this share of its narrowest half width thick.
constexpr float kSlabRest = 0.15f;
// Example: a long road 4 wide and 0.1 thick has a half width of 2, so anything thinner than 1
// counts as a slab and the road gets no blob. A cube of side 1 has a limit of 0.25 and keeps its
// blob.
constexpr float kSlabFlatness = 0.5f;

bool IsFlat(DrawPrimitive p) { return p == DrawPrimitive::Plane || p == DrawPrimitive::Quad; }

/// A shown (sRGB) colour in linear light, as the shaders light it.
Vec3 Linear(Color c) { return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)}; }

void SetVec3(int location, Vec3 v) { gl::Uniform3f(location, v.x, v.y, v.z); }

}  // namespace

// Needs the GL context that owns these objects to be current. If the GL functions were never
// loaded there is nothing to call, so it returns at once. GL ignores the name 0 in delete calls.
// The counts 6 and 4 must follow the arrays they belong to.
SceneRenderer::~SceneRenderer() {
  if (!gl::IsLoaded()) return;
  for (auto& m : meshes_) {
    gl::DeleteVertexArrays(1, &m.vao);
    gl::DeleteBuffers(1, &m.vbo);
    gl::DeleteBuffers(1, &m.ebo);
  }
  unsigned buffers[] = {instanceVbo_, cornerVbo_, shadowVbo_, lineVbo_, lineEbo_, particleVbo_};
  gl::DeleteBuffers(6, buffers);
  unsigned vaos[] = {shadowVao_, lineVao_, particleVao_, skyVao_};
  gl::DeleteVertexArrays(4, vaos);
  gl::DeleteFramebuffers(1, &shadowMapFbo_);
  gl::DeleteTextures(1, &shadowMapTexture_);
}

// One list of names serves the plain, detailed and sky programs, though none of them uses every
// uniform. GL reports location -1 for a name that a program lacks and ignores values sent to -1.
// Must run again after a program is rebuilt, since locations belong to a linked program.
void SceneRenderer::SceneUniforms::Find(const ShaderProgram& shader) {
  viewProj = shader.Uniform("uViewProj");
  toLight = shader.Uniform("uToLight");
  lightColor = shader.Uniform("uLightColor");
  ambientSky = shader.Uniform("uAmbientSky");
  ambientGround = shader.Uniform("uAmbientGround");
  texture = shader.Uniform("uTexture");
  camPos = shader.Uniform("uCamPos");
  camForward = shader.Uniform("uCamForward");
  fog = shader.Uniform("uFog");
  fogColor = shader.Uniform("uFogColor");
  skyZenith = shader.Uniform("uSkyZenith");
  skyHorizon = shader.Uniform("uSkyHorizon");
  time = shader.Uniform("uTime");
  shadowMatrix = shader.Uniform("uShadowMatrix");
  shadowMap = shader.Uniform("uShadowMap");
  shadowStrength = shader.Uniform("uShadowStrength");
  shadowTexel = shader.Uniform("uShadowTexel");
  shadowReach = shader.Uniform("uShadowReach");
  shadowNormalOffset = shader.Uniform("uShadowNormalOffset");
  invViewProj = shader.Uniform("uInvViewProj");
  farGround = shader.Uniform("uFarGround");
  groundY = shader.Uniform("uGroundY");
  clouds = shader.Uniform("uClouds");
  groundTint = shader.Uniform("uGroundTint");
}

// Stops at the first shader that fails to build and leaves the reason in error. The later steps
// depend on the earlier ones: the uniform lookups need built programs, and the quad vertex arrays
// need the corner buffer.
bool SceneRenderer::Init(std::string& error) {
  for (int k = 0; k < kMeshProgramCount; ++k) {
    // The #version line has to come first in a GLSL source, so the mesh and sky texts carry none
    // of their own and the defines go right after it. The loop index itself is the set of variant
    // bits, the same number DrawMeshBatches later computes to pick a program.
    std::string header = "#version 330 core\n";
    if (k & kTexturedBit) header += "#define TEXTURED 1\n";
    if (k & kDetailedBit) header += "#define DETAILED 1\n";
    const std::string vs = header + kMeshVs, fs = WithNoise(header + kMeshFs);
    const std::string name = std::string("mesh") + ((k & kTexturedBit) ? " textured" : "") +
                             ((k & kDetailedBit) ? " detailed" : "");
    if (!meshPrograms_[k].shader.Build(name, vs.c_str(), fs.c_str(), error)) return false;
    meshPrograms_[k].u.Find(meshPrograms_[k].shader);
  }
  {
    const std::string vs = WithSky(std::string("#version 330 core\n") + kSkyVs);
    const std::string fs = WithSky(std::string("#version 330 core\n") + kSkyFs);
    if (!skyProgram_.shader.Build("sky", vs.c_str(), fs.c_str(), error)) return false;
    skyProgram_.u.Find(skyProgram_.shader);
  }
  // The sky reads no attributes, but a core profile still refuses to draw without a vertex array
  // bound.
  gl::GenVertexArrays(1, &skyVao_);
  if (!depthShader_.Build("shadow map depth", kDepthVs, kDepthFs, error) ||
      !shadowShader_.Build("contact shadow", kShadowVs, kShadowFs, error) ||
      !lineShader_.Build("line", kLineVs, kLineFs, error) ||
      !particleShader_.Build("particle", kParticleVs, kParticleFs, error))
    return false;
  depthViewProj_ = depthShader_.Uniform("uViewProj");
  shadowViewProj_ = shadowShader_.Uniform("uViewProj");
  lineViewProj_ = lineShader_.Uniform("uViewProj");
  particleView_ = particleShader_.Uniform("uView");
  particleProj_ = particleShader_.Uniform("uProj");

  gl::GenBuffers(1, &instanceVbo_);
  meshes_.clear();
  modelSlots_.clear();
  // Uploaded into an empty list in enum order, so the slot of a primitive equals its enum value.
  // SlotOf relies on this when it casts a primitive straight to a slot; uploading anything before
  // this loop would shift every shape.
  for (int k = 0; k < kDrawPrimitiveCount; ++k) {
    const auto kind = static_cast<DrawPrimitive>(k);
    PrimitiveMesh pm = PrimitiveMesh::Build(kind);
    UploadMesh(pm.vertices.data(), pm.vertices.size(), pm.indices.data(), pm.indices.size(), Vec3{},
               PrimitiveMesh::HalfExtents(kind));
  }

  // Filled once and shared by the contact shadows and the particles; it has to exist before
  // MakeCornerInstances ties it to their vertex arrays.
  gl::GenBuffers(1, &cornerVbo_);
  gl::BindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  gl::BufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);

  // Shadow blobs: corners + per-instance centre and axes.
  MakeCornerInstances(cornerVbo_, shadowVao_, shadowVbo_, sizeof(ShadowInstance), offsetof(ShadowInstance, center),
                      offsetof(ShadowInstance, axes));
  // Particles: corners + per-instance position/size and colour.
  MakeCornerInstances(cornerVbo_, particleVao_, particleVbo_, sizeof(ParticleInstance),
                      offsetof(ParticleInstance, positionSize), offsetof(ParticleInstance, color));

  // Line ribbons: streamed vertices and indices.
  gl::GenVertexArrays(1, &lineVao_);
  gl::GenBuffers(1, &lineVbo_);
  gl::GenBuffers(1, &lineEbo_);
  gl::BindVertexArray(lineVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          Offset(offsetof(LineVertex, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          Offset(offsetof(LineVertex, color)));
  // The element buffer binding is stored in the vertex array bound at the time, so DrawLines only
  // has to bind lineVao_ to reach its indices.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineEbo_);

  // Unbound so that later element buffer binds cannot alter the line setup.
  gl::BindVertexArray(0);
  // GL errors pile up silently during setup; one check at the end turns any of them into a failed
  // Init.
  std::string glErrors = gl::TakeErrors();
  if (!glErrors.empty()) {
    error = "setting up the scene renderer raised " + glErrors;
    return false;
  }
  return true;
}

// Draws one camera into its part of the bound target. A viewport that is empty, or that rounds to
// no pixels, draws nothing in the colour target. When alreadyCleared is true the caller has done
// the clear and this skips it. On the way out depth writes are turned back on, and blending,
// culling and the scissor are turned off for whatever draws next.
void SceneRenderer::DrawCamera(const CameraDraw& camera, const RenderList& frame,
                               int targetWidth, int targetHeight, const TextureStore& textures,
                               unsigned whiteTexture, bool alreadyCleared, RenderStats& stats) {
  // Viewport in pixels, clamped to the target.
  const DrawRect& v = camera.viewport;
  if (v.w <= 0 || v.h <= 0) return;
  // The inverse of the view matrix places the camera in the world: column 3 is its position and
  // column 2 its forward axis, since view space looks along +Z.
  const Mat4 camWorld = camera.view.Inverse();
  const Vec3 camPos = Column(camWorld, 3);
  const Vec3 camForward = Column(camWorld, 2).Normalized();
  const bool orthographic = IsOrthographic(camera);
  const EnvironmentDraw& env = frame.environment;
  // A scene with an environment gets the sun's shadows fitted to each view of it, at the
  // size the quality asks for; a list may also ask for a shadow map of its own.
  ShadowMapDraw sm = frame.shadowMap;
  // A fitted map replaces the one the list asked for. Orthographic cameras are left out and keep
  // the list's own request.
  if (autoShadowMapSize_ > 0 && env.enabled && !orthographic) sm = FitShadowMap(frame, camPos, camForward);
  Mat4 shadowMatrix;
  // Runs before the viewport, scissor and clear below, because the shadow pass changes the
  // viewport, the scissor test and the contents of the instance buffer.
  const bool shadowed = sm.enabled && RenderShadowMap(camera, sm, frame.light.direction, shadowMatrix, stats);
  // Follows the request and not the result: if the shadow pass draws nothing, the detailed
  // programs still run, with a shadow strength of 0.
  const bool detailed = detail_ || sm.enabled;
  // The plain quality leaves the sky the clear colour: the sky's pass costs a software
  // rasteriser about a tenth of its frame.
  const bool sky = detail_ && env.enabled && camera.clear == CameraClear::Color && !orthographic;
  // Both edges are rounded, not a position and a width, so neighbouring views meet exactly. On a
  // target 1001 pixels wide, two halves become 0 to 501 and 501 to 1001, with no gap and no
  // overlap.
  int x0 = static_cast<int>(std::lround(std::clamp(v.x, 0.0f, 1.0f) * targetWidth));
  int y0 = static_cast<int>(std::lround(std::clamp(v.y, 0.0f, 1.0f) * targetHeight));
  int x1 = static_cast<int>(std::lround(std::clamp(v.x + v.w, 0.0f, 1.0f) * targetWidth));
  int y1 = static_cast<int>(std::lround(std::clamp(v.y + v.h, 0.0f, 1.0f) * targetHeight));
  if (x1 <= x0 || y1 <= y0) return;
  ++stats.cameras;
  gl::Viewport(x0, y0, x1 - x0, y1 - y0);
  // A clear ignores the viewport but obeys the scissor; without it, clearing for a small view
  // would wipe the whole target.
  gl::Enable(GL_SCISSOR_TEST);
  gl::Scissor(x0, y0, x1 - x0, y1 - y0);
  if (camera.clear != CameraClear::Nothing && !alreadyCleared) {
    // A depth clear is masked by the depth write flag, so writes must be on here.
    gl::DepthMask(GL_TRUE);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (camera.clear == CameraClear::Color) {
      const Color background = BackgroundOf(camera, env);
      gl::ClearColor(background.r, background.g, background.b, background.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    gl::Clear(bits);
  }

  const Mat4 viewProj = camera.projection * camera.view;

  // Sort meshes into instanced batches: opaque by (primitive, texture, mirrored) and
  // front to back inside a batch; blended ones back to front.
  opaque_.clear();
  transparent_.clear();
  for (int i = 0; i < static_cast<int>(camera.meshes.size()); ++i) {
    const MeshDraw& m = camera.meshes[i];
    if (m.color.a <= 0.0f) continue;
    Vec3 c0 = Column(m.model, 0), c1 = Column(m.model, 1), c2 = Column(m.model, 2);
    // The triple product of the axes is negative when the matrix flips handedness, as a scale of
    // (-1, 1, 1) does. Such meshes need the opposite winding and so cannot share a batch with the
    // rest.
    bool mirrored = Vec3::Dot(Vec3::Cross(c0, c1), c2) < 0;
    // No texture means the white one. A handle the store does not know yields 0, which is counted
    // and also drawn with white.
    unsigned tex = m.texture ? textures.GlName(m.texture) : whiteTexture;
    if (!tex) {
      ++stats.missingTextures;
      tex = whiteTexture;
    }
    // Packs everything that separates batches into one number: bit 0 is the mirror flag, bits 1 to
    // 23 the mesh slot, and the texture name starts at bit 24. Texture 5, slot 3, mirrored gives 5
    // * 16777216 + 6 + 1 = 83886087. SlotOf may upload a model here and change buffer bindings,
    // which is why the instance buffer is bound only later.
    std::uint64_t key = (static_cast<std::uint64_t>(tex) << 24) |
                        (static_cast<std::uint64_t>(SlotOf(m)) << 1) | (mirrored ? 1u : 0u);
    // Distance of the mesh's origin along the view direction, not to its nearest point, so a large
    // mesh is sorted by its centre of placement.
    float depth = Vec3::Dot(Column(m.model, 3) - camPos, camForward);
    (m.color.a < 1.0f ? transparent_ : opaque_).push_back({key, depth, i});
  }
  std::sort(opaque_.begin(), opaque_.end(), [](const SortItem& a, const SortItem& b) {
    return a.key != b.key ? a.key < b.key : a.depth < b.depth;
  });
  // Blending depends on order, so depth alone decides here and the key is ignored, at the cost of
  // more and smaller batches.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const SortItem& a, const SortItem& b) { return a.depth > b.depth; });

  // Both lists go into one array, opaque first. Each batch stores its starting index in that
  // array, so a single upload serves the opaque pass and the later blended pass.
  instances_.clear();
  auto build = [&](const std::vector<SortItem>& items, std::vector<Batch>& batches) {
    batches.clear();
    for (const SortItem& it : items) {
      const int index = static_cast<int>(instances_.size());
      instances_.push_back(MakeInstance(camera.meshes[it.mesh]));
      // The mask 0x7FFFFF keeps the 23 slot bits and cuts off the texture above them; it must
      // change together with the key's layout.
      const auto slot = static_cast<int>((it.key >> 1) & 0x7FFFFF);
      const auto tex = static_cast<unsigned>(it.key >> 24);
      const bool mirrored = (it.key & 1u) != 0;
      // Only a neighbour is joined, so the sorted order is kept: items A, A, B, A become three
      // batches with counts 2, 1 and 1.
      if (!batches.empty() && batches.back().slot == slot && batches.back().texture == tex &&
          batches.back().mirrored == mirrored) {
        ++batches.back().count;
      } else {
        batches.push_back({slot, tex, mirrored, index, 1});
      }
    }
  };
  build(opaque_, opaqueBatches_);
  build(transparent_, transparentBatches_);

  gl::Enable(GL_DEPTH_TEST);
  // Equal depth must pass: the sky lies exactly on the cleared depth of 1, and surfaces sharing a
  // plane are drawn by the later one.
  gl::DepthFunc(GL_LEQUAL);

  if (!instances_.empty()) {
    // Replaces what the shadow map pass left in this buffer, which has already been used by its
    // draws.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                   instances_.data(), GL_STREAM_DRAW);
    // The strength is 0 when no shadow map was drawn, which makes the shader return full light
    // without a lookup. Maps of 2048 texels and up use a reach of 1, that is 9 taps per pixel;
    // smaller ones use a single tap.
    SetSceneUniforms(frame, viewProj, camPos, camForward, detailed, shadowMatrix,
                     shadowed ? std::clamp(sm.strength, 0.0f, 1.0f) : 0.0f, sm.radius, sm.resolution >= 2048 ? 1 : 0);
    // The shadow map sits on unit 1 and mesh textures on unit 0, matching the sampler values from
    // SetSceneUniforms. Unit 0 is made active again afterwards, since DrawMeshBatches binds to the
    // active unit.
    if (detailed) {
      gl::ActiveTexture(GL_TEXTURE1);
      gl::BindTexture(GL_TEXTURE_2D, shadowMapTexture_);
    }
    gl::ActiveTexture(GL_TEXTURE0);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    DrawMeshBatches(opaqueBatches_, whiteTexture, detailed, stats);
  }
  // Comes before anything blended, so that shadows, lines, clear meshes and particles mix with the
  // sky and are not covered by it.
  if (sky) DrawSky(frame, viewProj, camPos, camForward, stats);

  // A limit of 0 turns the blobs off, a positive one caps their number, and a negative one leaves
  // it open.
  if (frame.contactShadow.enabled && shadowLimit_ != 0) {
    // Under the sun's shadows the blobs only darken where things touch the ground.
    ContactShadowDraw cs = frame.contactShadow;
    if (shadowed) cs.opacity *= 0.6f;
    DrawShadows(camera, cs, viewProj, camPos, stats);
  }
  if (!camera.lines.empty())
    DrawLines(camera, viewProj, camPos, camForward, orthographic, stats);

  if (!transparentBatches_.empty()) {
    // The blob and line passes may have bound their own buffers, and PointInstanceAttributes reads
    // from whichever is bound. The instance data and the program uniforms are still those set
    // before the opaque pass.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl::Enable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that a solid target stays solid: a source alpha of 0.3 over 1
    // gives 0.3 + 1 * 0.7 = 1. The colour factors alone would give 0.79.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended meshes are still hidden by nearer opaque ones, but write no depth, so they do not
    // cut away the particles or other blended meshes drawn after them.
    gl::DepthMask(GL_FALSE);
    DrawMeshBatches(transparentBatches_, whiteTexture, detailed, stats);
  }

  if (!camera.particles.empty()) DrawParticles(camera, stats);

  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  gl::FrontFace(GL_CCW);
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindVertexArray(0);
}

// Builds the request for a shadow map that suits this view; RenderShadowMap does the drawing. With
// a radius of 40 and a level view the centre lies 24 units ahead, so under a sun straight overhead
// the map reaches about 64 units forward and 16 back.
ShadowMapDraw SceneRenderer::FitShadowMap(const RenderList& frame, Vec3 camPos, Vec3 camForward) const {
  ShadowMapDraw sm;
  sm.enabled = true;
  sm.resolution = autoShadowMapSize_;
  // Texels of about 2 cm at the high size: the soft edge stays a few centimetres wide.
  sm.radius = autoShadowMapSize_ >= 2048 ? 40.0f : 30.0f;
  sm.strength = frame.environment.shadowStrength;
  // Most of the square lies ahead of the camera, where the player looks; it stays at the
  // height of what the camera follows, so a flight keeps the aeroplane's own shadow.
  Vec3 ahead{camForward.x, 0.0f, camForward.z};
  // A camera looking straight up or down has no direction along the ground; the zero vector then
  // centres the map on the camera.
  ahead = ahead.SqrMagnitude() > 1e-6f ? ahead.Normalized() : Vec3{};
  sm.center = camPos + ahead * (0.6f * sm.radius);
  // Never below the ground: a camera at height 10 over ground at 0 gives 7, one at height 2 gives
  // 0.
  sm.center.y = std::max(frame.contactShadow.groundHeight, camPos.y - 3.0f);
  return sm;
}

// Sends the frame's light, ambient, fog and shadow values to the mesh programs of the chosen
// quality, textured and untextured alike. Uniforms stay with their program, so one call before the
// opaque pass also covers the blended pass. The last program touched stays in use, but
// DrawMeshBatches picks its own.
void SceneRenderer::SetSceneUniforms(const RenderList& frame, const Mat4& viewProj, Vec3 camPos, Vec3 camForward,
                                     bool detailed, const Mat4& shadowMatrix, float shadowStrength,
                                     float shadowRadius, int shadowReach) {
  const EnvironmentDraw& env = frame.environment;
  Vec3 toLight = (-frame.light.direction).Normalized();
  // A light without a direction normalises to a zero vector; light from straight above is used in
  // its place, as in DrawSky.
  if (toLight.SqrMagnitude() < 0.5f) toLight = Vec3::Up();
  const Vec3 light = Linear(frame.light.color) * frame.light.intensity;
  const Vec3 ambientSky = Linear(env.enabled ? env.ambientSky : frame.ambient);
  const Vec3 ambientGround = Linear(env.enabled ? env.ambientGround : frame.ambient);
  // Fog share = clamp(depth * x + y): 0 before fogStart, 1 from fogEnd; none without an environment.
  float fogScale = 0, fogBias = 0;
  if (env.enabled) {
    // With fog from 100 to 300 the scale is 0.005 and the bias -0.5, so depth 200 gives 0.5. The
    // range is held to at least 1 to avoid dividing by zero or turning the fog round.
    fogScale = 1.0f / std::max(1.0f, env.fogEnd - env.fogStart);
    fogBias = -env.fogStart * fogScale;
  }
  for (int k = 0; k < kMeshProgramCount; ++k) {
    if (((k & kDetailedBit) != 0) != detailed) continue;
    const MeshProgram& p = meshPrograms_[k];
    p.shader.Use();
    gl::UniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, viewProj.m);
    SetVec3(p.u.toLight, toLight);
    SetVec3(p.u.lightColor, light);
    SetVec3(p.u.ambientSky, ambientSky);
    SetVec3(p.u.ambientGround, ambientGround);
    SetVec3(p.u.camPos, camPos);
    SetVec3(p.u.camForward, camForward);
    gl::Uniform2f(p.u.fog, fogScale, fogBias);
    const Vec3 tint{env.groundTint.r, env.groundTint.g, env.groundTint.b};
    // The detailed programs multiply linear colours and the plain ones shown colours, so the tint
    // is sent in the matching form. Without an environment it is 1 and changes nothing.
    SetVec3(p.u.groundTint, !env.enabled ? Vec3::One() : detailed ? Linear(env.groundTint) : tint);
    const Vec3 fogColor = detailed ? Linear(env.skyHorizon) : Vec3{env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b};
    SetVec3(p.u.fogColor, fogColor);
    gl::Uniform1i(p.u.texture, 0);
    if (detailed) {
      SetVec3(p.u.skyZenith, Linear(env.enabled ? env.skyZenith : env.skyHorizon));
      SetVec3(p.u.skyHorizon, Linear(env.skyHorizon));
      gl::Uniform1f(p.u.time, env.time);
      gl::UniformMatrix4fv(p.u.shadowMatrix, 1, GL_FALSE, shadowMatrix.m);
      gl::Uniform1i(p.u.shadowMap, 1);
      gl::Uniform1f(p.u.shadowStrength, shadowStrength);
      gl::Uniform1f(p.u.shadowTexel, shadowMapSize_ > 0 ? 1.0f / static_cast<float>(shadowMapSize_) : 0.0f);
      gl::Uniform1i(p.u.shadowReach, shadowReach);
      // The map spans twice the radius: 80 units over 2048 texels is about 0.039 a texel. A reach
      // of 1 then moves the lookup 2.5 texels, about 0.1 units, off the surface; a wider filter
      // needs the larger offset because its taps land further out.
      const float texelWorld = shadowMapSize_ > 0 ? 2.0f * shadowRadius / static_cast<float>(shadowMapSize_) : 0.0f;
      gl::Uniform1f(p.u.shadowNormalOffset, (1.5f + static_cast<float>(shadowReach)) * texelWorld);
    }
  }
}

// Uses the same sun, fog and ground height as the meshes, so the ground drawn below the horizon
// continues the level's own. It expects the depth test to be on already and the opaque meshes to
// be in the depth buffer.
void SceneRenderer::DrawSky(const RenderList& frame, const Mat4& viewProj, Vec3 camPos, Vec3 camForward,
                            RenderStats& stats) {
  const EnvironmentDraw& env = frame.environment;
  const MeshProgram& p = skyProgram_;
  p.shader.Use();
  // Takes the corners of the screen triangle back to world space, from which the vertex shader
  // makes its view rays.
  const Mat4 inverse = viewProj.Inverse();
  gl::UniformMatrix4fv(p.u.invViewProj, 1, GL_FALSE, inverse.m);
  Vec3 toLight = (-frame.light.direction).Normalized();
  if (toLight.SqrMagnitude() < 0.5f) toLight = Vec3::Up();
  SetVec3(p.u.camPos, camPos);
  SetVec3(p.u.camForward, camForward);
  SetVec3(p.u.toLight, toLight);
  SetVec3(p.u.lightColor, Linear(frame.light.color) * frame.light.intensity);
  SetVec3(p.u.ambientSky, Linear(env.ambientSky));
  SetVec3(p.u.skyZenith, Linear(env.skyZenith));
  SetVec3(p.u.skyHorizon, Linear(env.skyHorizon));
  // The far ground takes the same tint as grass and dirt do, multiplied in linear light; otherwise
  // a seam in colour would show where the level ends.
  SetVec3(p.u.farGround, Vec3::Scale(Linear(env.farGround), Linear(env.groundTint)));
  SetVec3(p.u.fogColor, Linear(env.skyHorizon));
  const float fogScale = 1.0f / std::max(1.0f, env.fogEnd - env.fogStart);
  gl::Uniform2f(p.u.fog, fogScale, -env.fogStart * fogScale);
  gl::Uniform1f(p.u.groundY, frame.contactShadow.groundHeight);
  gl::Uniform1f(p.u.clouds, std::clamp(env.clouds, 0.0f, 1.0f));
  gl::Uniform1f(p.u.time, env.time);
  // Only where nothing was drawn: the far plane passes the depth test against the clear.
  gl::BindVertexArray(skyVao_);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  // The sky only fills gaps. Later passes need the depth left by the meshes, so nothing is written
  // here.
  gl::DepthMask(GL_FALSE);
  gl::DepthFunc(GL_LEQUAL);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

// Copies a mesh into GL buffers and returns its slot, the index in meshes_. Slots are only ever
// appended, so cached numbers stay right, but a reference into meshes_ does not survive this call,
// as the vector may move. Indices are 16 bits wide, so a mesh can address at most 65536 vertices.
int SceneRenderer::UploadMesh(const PrimitiveMesh::Vertex* vertices, size_t vertexCount, const std::uint16_t* indices,
                              size_t indexCount, Vec3 boundsCenter, Vec3 boundsHalf) {
  Mesh m;
  m.boundsCenter = boundsCenter;
  m.boundsHalf = boundsHalf;
  gl::GenVertexArrays(1, &m.vao);
  gl::GenBuffers(1, &m.vbo);
  gl::GenBuffers(1, &m.ebo);
  gl::BindVertexArray(m.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(PrimitiveMesh::Vertex)), vertices,
                 GL_STATIC_DRAW);
  const GLsizei stride = sizeof(PrimitiveMesh::Vertex);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PrimitiveMesh::Vertex, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PrimitiveMesh::Vertex, normal)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PrimitiveMesh::Vertex, uv)));
  // Attributes 3 to 14 advance once per instance. Only their use is set up here; where they read
  // from changes with every batch, so PointInstanceAttributes must run before each draw.
  for (GLuint a = 3; a <= 14; ++a) {
    gl::EnableVertexAttribArray(a);
    gl::VertexAttribDivisor(a, 1);
  }
  // Bound while the mesh's vertex array is bound, which makes the index buffer part of it.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint16_t)), indices,
                 GL_STATIC_DRAW);
  m.indexCount = static_cast<int>(indexCount);
  gl::BindVertexArray(0);
  meshes_.push_back(m);
  return static_cast<int>(meshes_.size()) - 1;
}

// Maps a draw to its mesh slot and uploads a model the first time it is asked for. Model id 0
// stands for the plain primitive. An upload needs a current GL context and changes the array
// buffer and vertex array bindings, so callers resolve slots before they bind their own.
int SceneRenderer::SlotOf(const MeshDraw& m) {
  if (m.kitMesh == 0) return static_cast<int>(m.primitive);
  // Model ids index the table directly: id 7 in a table of 3 grows it to 8, with -1 marking models
  // not yet looked up.
  if (m.kitMesh >= modelSlots_.size()) modelSlots_.resize(m.kitMesh + 1, -1);
  int& slot = modelSlots_[m.kitMesh];
  if (slot < 0) {
    const ModelMesh* mesh = ModelLibrary::Get(m.kitMesh);
    // A model that is missing or has no indices falls back to the draw's primitive. The choice is
    // cached, so the library is not asked again for this id, and the first draw that met it
    // decides the primitive.
    if (!mesh || mesh->indices.empty()) return slot = static_cast<int>(m.primitive);
    const Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    // The box centre is kept as well as the half size, because a model need not be centred on its
    // origin; the contact shadows use both.
    slot = UploadMesh(mesh->vertices.data(), mesh->vertices.size(), mesh->indices.data(), mesh->indices.size(),
                      (lo + hi) * 0.5f, (hi - lo) * 0.5f);
  }
  return slot;
}

// Packs a draw into the per-instance layout that PointInstanceAttributes describes to GL; the
// order and size of the fields have to agree with it.
SceneRenderer::Instance SceneRenderer::MakeInstance(const MeshDraw& m) {
  Instance inst;
  std::copy(std::begin(m.model.m), std::end(m.model.m), inst.model);
  Vec3 c0 = Column(m.model, 0), c1 = Column(m.model, 1), c2 = Column(m.model, 2);
  // Inverse transpose of the 3x3 part, up to a positive factor (normals get
  // normalised in the shader): the cofactor columns, signed by the determinant.
  Vec3 n0 = Vec3::Cross(c1, c2), n1 = Vec3::Cross(c2, c0), n2 = Vec3::Cross(c0, c1);
  // Example: a scale of (2, 1, 1) gives normal columns (1, 0, 0), (0, 2, 0) and (0, 0, 2), the
  // true inverse (0.5, 1, 1) times 2. No division takes place, so a flattened matrix raises no
  // infinities here. For a mirrored matrix the cofactors point inwards, and the sign turns them
  // back out.
  float sign = Vec3::Dot(n2, c2) < 0 ? -1.0f : 1.0f;
  const Vec3 ns[3] = {n0 * sign, n1 * sign, n2 * sign};
  for (int k = 0; k < 3; ++k) {
    inst.normal[k * 3 + 0] = ns[k].x;
    inst.normal[k * 3 + 1] = ns[k].y;
    inst.normal[k * 3 + 2] = ns[k].z;
  }
  inst.color[0] = m.color.r;
  inst.color[1] = m.color.g;
  inst.color[2] = m.color.b;
  inst.color[3] = m.color.a;
  inst.uvTransform[0] = m.textureOffset.x;
  inst.uvTransform[1] = m.textureOffset.y;
  inst.uvTransform[2] = m.textureScale.x;
  inst.uvTransform[3] = m.textureScale.y;
  inst.lit = m.lit ? 1.0f : 0.0f;
  inst.surface = static_cast<float>(m.surface);
  inst.layer = static_cast<float>(m.layer);
  return inst;
}

// Needs the mesh's vertex array and the instance buffer bound, in either order. GL 3.3 has no draw
// call that starts at a given instance, so each batch moves the attribute offsets to its first
// instance instead.
void SceneRenderer::PointInstanceAttributes(size_t firstInstance) {
  // The bound VAO's instance attributes read from this slice of the instance buffer.
  const size_t base = firstInstance * sizeof(Instance);
  const GLsizei stride = sizeof(Instance);
  // A mat4 takes four attribute slots, 3 to 6, one column of four floats (16 bytes) each; the
  // normal matrix follows in 7 to 9 with 12 bytes a column.
  for (GLuint c = 0; c < 4; ++c)
    gl::VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(Instance, model) + c * 16));
  for (GLuint c = 0; c < 3; ++c)
    gl::VertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(Instance, normal) + c * 12));
  gl::VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(Instance, color)));
  gl::VertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(Instance, uvTransform)));
  gl::VertexAttribPointer(12, 1, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, lit)));
  gl::VertexAttribPointer(13, 1, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, surface)));
  gl::VertexAttribPointer(14, 1, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, layer)));
}

// Draws each batch with one instanced call, in the order given. The caller sets blending, culling
// and depth writes, binds the instance buffer and has unit 0 active; the uniforms must already be
// set for this quality.
void SceneRenderer::DrawMeshBatches(const std::vector<Batch>& batches, unsigned whiteTexture,
                                    bool detailed, RenderStats& stats) {
  int current = -1;
  for (const Batch& b : batches) {
    // The white texture would not change the colour, so such batches use the variant without a
    // texture lookup and bind nothing.
    const bool textured = b.texture != whiteTexture;
    const int program = (textured ? kTexturedBit : 0) | (detailed ? kDetailedBit : 0);
    // Programs are switched only when the variant changes; opaque batches arrive grouped by
    // texture, which keeps the switches few.
    if (program != current) {
      meshPrograms_[program].shader.Use();
      current = program;
    }
    const Mesh& mesh = meshes_[static_cast<size_t>(b.slot)];
    gl::BindVertexArray(mesh.vao);
    PointInstanceAttributes(static_cast<size_t>(b.first));
    // World and view space are left-handed, so outside faces turn clockwise on screen;
    // a mirroring model matrix flips that.
    gl::FrontFace(b.mirrored ? GL_CCW : GL_CW);
    if (textured) gl::BindTexture(GL_TEXTURE_2D, b.texture);
    gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
    ++stats.drawCalls;
    stats.meshInstances += b.count;
    // Three indices make a triangle: 10 instances of a mesh with 36 indices count as 120.
    stats.triangles += b.count * mesh.indexCount / 3;
  }
}

// Creates the depth texture and its framebuffer, or resizes the texture in place when the size
// changes. After a rebuild the shadow framebuffer is left bound, also on failure, so the caller
// has to bind its own target again.
bool SceneRenderer::EnsureShadowMap(int size) {
  if (shadowMapTexture_ && shadowMapSize_ == size) return true;
  if (!shadowMapTexture_) {
    gl::GenTextures(1, &shadowMapTexture_);
    gl::GenFramebuffers(1, &shadowMapFbo_);
  }
  gl::BindTexture(GL_TEXTURE_2D, shadowMapTexture_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  // Linear compare filtering gives a 2x2 soft edge for one lookup.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1, 1, 1, 1};  // beyond the map: lit
  gl::TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  // Makes the texture answer with the result of a depth comparison instead of the depth, as
  // sampler2DShadow in the mesh shader requires. The answer is 1 where the tested depth is no
  // greater than the stored one, which means lit.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowMapFbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMapTexture_, 0);
  // The framebuffer has no colour attachment, so colour drawing and reading are switched off;
  // desktop GL 3.3 would otherwise call it incomplete.
  gl::DrawBuffer(GL_NONE);
  gl::ReadBuffer(GL_NONE);
  const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A size of 0 after a failure matches no request, so the next call tries again and the uniform
  // code does not divide by it.
  shadowMapSize_ = complete ? size : 0;
  return complete;
}

// Draws the camera's casters as seen from the light and returns the matrix from world space to
// shadow texture space. On false, shadowMatrix has not been written and the caller must treat the
// frame as unshadowed. The viewport and several depth and blend settings are left changed for
// DrawCamera to set anew.
bool SceneRenderer::RenderShadowMap(const CameraDraw& camera, const ShadowMapDraw& sm, Vec3 lightDirection,
                                    Mat4& shadowMatrix, RenderStats& stats) {
  if (sm.radius <= 0) return false;
  casters_.clear();
  for (int i = 0; i < static_cast<int>(camera.meshes.size()); ++i) {
    const MeshDraw& m = camera.meshes[i];
    // Only fully opaque meshes cast, as a depth map cannot hold a partial shadow. A model may cast
    // even if its fallback primitive is flat.
    if (m.castShadow && !(m.kitMesh == 0 && IsFlat(m.primitive)) && m.color.a >= 1.0f) casters_.push_back(i);
  }
  if (casters_.empty()) return false;
  // Grouping by slot lets each mesh be drawn with a single call; texture and mirroring do not
  // matter for depth. SlotOf may upload models here, before the instance buffer is filled.
  std::stable_sort(casters_.begin(), casters_.end(), [&](int a, int b) {
    return SlotOf(camera.meshes[a]) < SlotOf(camera.meshes[b]);
  });
  casterInstances_.clear();
  casterBatches_.clear();
  for (int i : casters_) {
    const MeshDraw& m = camera.meshes[i];
    const int slot = SlotOf(m);
    // A new batch starts at count 0 and is raised by the line below, so the first caster and the
    // later ones take the same path.
    if (casterBatches_.empty() || casterBatches_.back().slot != slot)
      casterBatches_.push_back({slot, 0, false, static_cast<int>(casterInstances_.size()), 0});
    ++casterBatches_.back().count;
    casterInstances_.push_back(MakeInstance(m));
  }

  GLint maxSize = 0;
  gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  GLint target = 0;
  // The camera may be drawing into an offscreen target, so the current framebuffer is remembered
  // and bound again on each way out that follows.
  gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const int size = std::clamp(sm.resolution, 64, std::max(64, static_cast<int>(maxSize)));
  if (!EnsureShadowMap(size)) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    return false;
  }

  // An orthographic view along the light, its centre snapped to whole texels so the
  // shadow edges do not crawl as the centre moves.
  Vec3 dir = lightDirection.Normalized();
  if (dir.SqrMagnitude() < 0.5f) dir = Vec3::Down();
  // The up vector must not run along the light: for a nearly vertical sun the forward axis takes
  // its place.
  const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
  const Quat rot = Quat::LookRotation(dir, up);
  const float r = sm.radius;
  const float texel = 2.0f * r / static_cast<float>(size);
  // The centre is turned into the light's own axes, where x and y run along the texels, and
  // snapped there. With texels of 0.04, an x of 1.23 is 30.75 texels and becomes 30 texels, or
  // 1.20.
  Vec3 c = Quat::Inverse(rot) * sm.center;
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // The eye sits three radii behind the centre and the view is six deep, so the centre lies
  // halfway. With a radius of 40, casters up to 120 units towards the light are still caught.
  const Vec3 eye = rot * Vec3{c.x, c.y, c.z - 3.0f * r};
  const Mat4 lightView = Mat4::TRS(eye, rot, Vec3::One()).Inverse();
  const Mat4 lightViewProj = Mat4::Orthographic(r, 1.0f, 0.0f, 6.0f * r) * lightView;
  Mat4 toTexture;  // clip [-1, 1] to texture [0, 1], depth included
  for (int k = 0; k < 3; ++k) {
    toTexture.at(k, k) = 0.5f;
    toTexture.at(k, 3) = 0.5f;
  }
  shadowMatrix = toTexture * lightViewProj;

  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowMapFbo_);
  gl::Viewport(0, 0, size, size);
  // A scissor left on by an earlier pass would confine the clear to a part of the map.
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_BLEND);
  // Both sides of each face are drawn, so the batches need not tell mirrored meshes apart, and
  // open shapes cast from either side.
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  // Stores depths slightly further from the light, more so on steep faces, so that a lit surface
  // does not shade itself through rounding.
  gl::PolygonOffset(2.0f, 4.0f);
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  gl::BufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(casterInstances_.size() * sizeof(Instance)),
                 casterInstances_.data(), GL_STREAM_DRAW);
  depthShader_.Use();
  gl::UniformMatrix4fv(depthViewProj_, 1, GL_FALSE, lightViewProj.m);
  for (const Batch& b : casterBatches_) {
    const Mesh& mesh = meshes_[static_cast<size_t>(b.slot)];
    gl::BindVertexArray(mesh.vao);
    PointInstanceAttributes(static_cast<size_t>(b.first));
    gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
    ++stats.drawCalls;
  }
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  stats.shadowCasters += static_cast<int>(casterInstances_.size());
  return true;
}

// Lays a soft dark ellipse under each caster near the ground. The work is done per mesh from its
// bounding box: height above ground sets the opacity, the box's footprint sets the shape, and the
// survivors are drawn in one instanced call.
void SceneRenderer::DrawShadows(const CameraDraw& camera, const ContactShadowDraw& cs,
                                const Mat4& viewProj, Vec3 camPos, RenderStats& stats) {
  shadows_.clear();
  const float ground = cs.groundHeight;
  for (const MeshDraw& m : camera.meshes) {
    // Unlike in the shadow map, half-clear meshes take part here, since a blob can be faint: its
    // opacity is scaled by the mesh's alpha.
    if (!m.castShadow || (m.kitMesh == 0 && IsFlat(m.primitive)) || m.color.a <= 0.0f) continue;
    const Mesh& shape = meshes_[static_cast<size_t>(SlotOf(m))];
    const Vec3 e = shape.boundsHalf, o = shape.boundsCenter;
    const Vec3 c0 = Column(m.model, 0) * e.x, c1 = Column(m.model, 1) * e.y,
               c2 = Column(m.model, 2) * e.z;
    const Vec3 centre = m.model.MultiplyPoint(o);
    // Half the height of the turned box is the sum of what each half axis adds in Y. A cube of
    // side 1 tilted by 45 degrees about Z gets 0.354 + 0.354 = 0.707.
    const float halfY = std::fabs(c0.y) + std::fabs(c1.y) + std::fabs(c2.y);
    if (centre.y + halfY < ground) continue;  // under the ground
    const float gap = std::max(0.0f, centre.y - halfY - ground);
    // With a fade height of 4, a gap of 1 gives 0.75 and anything from 4 up gives no blob. With a
    // fade height of 0 only meshes that touch the ground or dip into it get one.
    const float fade = cs.fadeHeight > 0 ? std::clamp(1.0f - gap / cs.fadeHeight, 0.0f, 1.0f)
                                         : (gap <= 0.0f ? 1.0f : 0.0f);
    const float alpha = cs.opacity * fade * std::min(1.0f, m.color.a);
    if (alpha < 0.01f) continue;
    // The footprint on the ground as an ellipse: the principal axes of the summed
    // outer products of the box's half axes projected onto XZ.
    float sxx = c0.x * c0.x + c1.x * c1.x + c2.x * c2.x;
    float szz = c0.z * c0.z + c1.z * c1.z + c2.z * c2.z;
    float sxz = c0.x * c0.z + c1.x * c1.z + c2.x * c2.z;
    // Solves the 2x2 matrix for its two eigenvalues, the squared half lengths of the ellipse. An
    // upright box with half sizes 2 in X and 1 in Z has sums 4 and 1 and no cross term: half is
    // 2.5, disc 1.5, and the results 4 and 1 give half lengths 2 and 1.
    float half = 0.5f * (sxx + szz);
    float disc = std::sqrt(std::max(0.0f, 0.25f * (sxx - szz) * (sxx - szz) + sxz * sxz));
    float l1 = half + disc, l2 = std::max(0.0f, half - disc);
    float ax = 1, az = 0;
    // The long axis is the eigenvector of the larger value. When the cross term is about zero that
    // formula can shrink to a zero vector, so the longer of the X and Z axes is taken directly.
    if (std::fabs(sxz) > 1e-8f) {
      ax = l1 - szz;
      az = sxz;
      float len = std::sqrt(ax * ax + az * az);
      ax /= len;
      az /= len;
    } else if (szz > sxx) {
      ax = 0;
      az = 1;
    }
    const float r1 = std::sqrt(l1) * cs.spread, r2 = std::sqrt(l2) * cs.spread;
    // A footprint shrunk to a point would draw nothing visible.
    if (r1 < 1e-4f) continue;
    // A slab lying on the ground (a road, a pavement, a painted line) shades nothing
    // around it: its blob would only lie under its own top, and far from the camera,
    // where the depth offset below outgrows the slab's thickness, it would show through
    // the top as a dark band with stripes where the two fight.
    if (gap < kSlabRest && 2.0f * halfY < kSlabFlatness * std::sqrt(l2)) continue;
    ShadowInstance s;
    s.center[0] = centre.x;
    // On the surface the object rests on, which may be a road or a kerb a little above
    // the ground (a blob left at ground height would hide under it near the camera);
    // on the ground under anything higher up.
    s.center[1] = ground + (gap < kSlabRest ? gap : 0.0f) + 0.002f;
    s.center[2] = centre.z;
    s.center[3] = alpha;
    s.axes[0] = ax * r1;
    s.axes[1] = az * r1;
    // The short axis is the long one turned by a right angle, so the two stay perpendicular.
    s.axes[2] = -az * r2;
    s.axes[3] = ax * r2;
    shadows_.push_back(s);
  }
  if (shadowLimit_ > 0 && static_cast<int>(shadows_.size()) > shadowLimit_) {
    // The cheaper shadows keep the blobs near the camera, where they are large and show.
    shadowDistances_.clear();
    for (const ShadowInstance& s : shadows_) {
      const float dx = s.center[0] - camPos.x, dz = s.center[2] - camPos.z;
      shadowDistances_.push_back(dx * dx + dz * dz);
    }
    std::vector<float> sorted = shadowDistances_;
    // Finds the distance at which to cut without sorting fully, and on a copy, because
    // shadowDistances_ must stay in step with shadows_. With a limit of 2 and squared distances 9,
    // 1 and 4, the cut is 4 and the last two blobs stay.
    std::nth_element(sorted.begin(), sorted.begin() + (shadowLimit_ - 1), sorted.end());
    const float cut = sorted[static_cast<size_t>(shadowLimit_ - 1)];
    size_t kept = 0;
    for (size_t i = 0; i < shadows_.size() && static_cast<int>(kept) < shadowLimit_; ++i)
      if (shadowDistances_[i] <= cut) shadows_[kept++] = shadows_[i];
    shadows_.resize(kept);
  }
  if (shadows_.empty()) return;
  gl::BindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows_.size() * sizeof(ShadowInstance)),
                 shadows_.data(), GL_STREAM_DRAW);
  shadowShader_.Use();
  gl::UniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, viewProj.m);
  gl::BindVertexArray(shadowVao_);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  // The target's alpha is left as it was; a blob only darkens the colour.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  // Pulls the blobs towards the viewer in depth, so they win over the nearly level surface they
  // lie on instead of flickering with it.
  gl::PolygonOffset(-1.0f, -4.0f);
  gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows_.size()));
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  ++stats.drawCalls;
  stats.shadowBlobs += static_cast<int>(shadows_.size());
}

// Turns each polyline into a flat ribbon that faces the camera: two vertices per point, set half a
// width to either side. The ribbons of all the camera's lines share one vertex and index list and
// are drawn with a single call.
void SceneRenderer::DrawLines(const CameraDraw& camera, const Mat4& viewProj, Vec3 camPos,
                              Vec3 camForward, bool orthographic, RenderStats& stats) {
  lineVertices_.clear();
  lineIndices_.clear();
  for (const LineDraw& line : camera.lines) {
    const size_t n = line.points.size();
    if (n < 2 || line.width <= 0) continue;
    const bool loop = line.loop && n > 2;
    // A loop of 4 points makes 5 vertex pairs and so 4 segments, the last one closing the shape.
    const size_t count = loop ? n + 1 : n;  // a loop repeats its first point
    const auto base = static_cast<std::uint32_t>(lineVertices_.size());
    // Holds the latest usable side direction. It starts with an arbitrary one, so even a first
    // point without a direction has some width.
    Vec3 lastSide = Vec3::Right() * (line.width * 0.5f);
    for (size_t i = 0; i < count; ++i) {
      const size_t pi = i % n;
      const Vec3 p = line.points[pi];
      Vec3 prev, next;
      if (loop) {
        prev = line.points[(pi + n - 1) % n];
        next = line.points[(pi + 1) % n];
      } else {
        // An end point has a single neighbour, so it stands in for its own missing one; the
        // tangent is then that of the end segment.
        prev = line.points[pi > 0 ? pi - 1 : 0];
        next = line.points[pi + 1 < n ? pi + 1 : n - 1];
      }
      Vec3 tangent = (next - prev).Normalized();
      Vec3 toCam = orthographic ? -camForward : (camPos - p).Normalized();
      Vec3 side = Vec3::Cross(tangent, toCam);
      // The cross product vanishes when neighbouring points coincide or the line runs straight at
      // the camera; the previous side is then kept, which avoids a collapsed or undefined ribbon.
      if (side.SqrMagnitude() > 1e-10f) lastSide = side.Normalized() * (line.width * 0.5f);
      const Vec3 a = p + lastSide, b = p - lastSide;
      lineVertices_.push_back({{a.x, a.y, a.z}, {line.color.r, line.color.g, line.color.b, line.color.a}});
      lineVertices_.push_back({{b.x, b.y, b.z}, {line.color.r, line.color.g, line.color.b, line.color.a}});
    }
    for (std::uint32_t s = 0; s + 1 < count; ++s) {
      // Segment s joins vertex pairs s and s + 1. For s = 1 and base 0 it uses vertices 2 to 5, as
      // the triangles (2, 3, 4) and (3, 5, 4). The base keeps each line's indices apart from those
      // before it.
      const std::uint32_t i0 = base + 2 * s;
      lineIndices_.insert(lineIndices_.end(), {i0, i0 + 1, i0 + 2, i0 + 1, i0 + 3, i0 + 2});
    }
    stats.lineSegments += static_cast<int>(count - 1);
  }
  if (lineIndices_.empty()) return;
  gl::BindVertexArray(lineVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(LineVertex)),
                 lineVertices_.data(), GL_STREAM_DRAW);
  // Goes to lineEbo_ through the binding stored in lineVao_, so the vertex array must be bound
  // before this upload.
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(lineIndices_.size() * sizeof(std::uint32_t)),
                 lineIndices_.data(), GL_STREAM_DRAW);
  lineShader_.Use();
  gl::UniformMatrix4fv(lineViewProj_, 1, GL_FALSE, viewProj.m);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Lines are hidden by nearer opaque meshes but leave no depth, so blended meshes drawn later are
  // not cut by them.
  gl::DepthMask(GL_FALSE);
  gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(lineIndices_.size()), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
}

// Draws the camera's particles as squares facing it, in list order and with one instanced call.
// View and projection are sent apart because the shader widens the square between the two.
void SceneRenderer::DrawParticles(const CameraDraw& camera, RenderStats& stats) {
  particles_.clear();
  for (const ParticleDraw& p : camera.particles) {
    if (p.size <= 0 || p.color.a <= 0) continue;
    particles_.push_back({{p.position.x, p.position.y, p.position.z, p.size},
                          {p.color.r, p.color.g, p.color.b, p.color.a}});
  }
  if (particles_.empty()) return;
  gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  gl::BufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(particles_.size() * sizeof(ParticleInstance)),
                 particles_.data(), GL_STREAM_DRAW);
  particleShader_.Use();
  gl::UniformMatrix4fv(particleView_, 1, GL_FALSE, camera.view.m);
  gl::UniformMatrix4fv(particleProj_, 1, GL_FALSE, camera.projection.m);
  gl::BindVertexArray(particleVao_);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Without this, the faint rim of one particle would block those drawn behind it.
  gl::DepthMask(GL_FALSE);
  gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles_.size()));
  ++stats.drawCalls;
  stats.particles += static_cast<int>(particles_.size());
}

}  // namespace eng
