#include "engine/render/Pictures.h"

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Png.h"

#include <algorithm>
#include <cmath>


namespace eng {
namespace {

struct Rgba8 {
  std::uint8_t r, g, b, a;
};

Picture Blank(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  return p;
}

// Row 0 is the bottom. The index is not checked, so x and y must lie inside the picture.
void Put(Picture& p, int x, int y, Rgba8 c) {
  std::uint8_t* t = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  t[0] = c.r;
  t[1] = c.g;
  t[2] = c.b;
  t[3] = c.a;
}

// Clamps first, then adds half to round to nearest: 0.5 gives 128, and 1.5 gives 255 instead of
// wrapping.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

/// White shape with alpha from a signed distance (negative inside), one texel of soft edge.
template <typename Sdf>
Picture Shape(int size, Sdf sdf) {
  Picture p = Blank(size, size);
  p.repeat = false;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Centre of the texel in -1..1.
      float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
      // The distance comes in -1..1 units; half the size converts it to texels. Alpha is then 128
      // on the edge, 255 from half a texel inside and 0 from half a texel outside.
      float d = sdf(u, v) * size * 0.5f;
      Put(p, x, y, {255, 255, 255, Byte(0.5f - d)});
    }
  return p;
}

/// Signed distance to a five-pointed star, one point up (+V), points at radius 0.95.
float StarShape(float u, float v) {
  constexpr int kCorners = 10;
  float px[kCorners], py[kCorners];
  for (int i = 0; i < kCorners; ++i) {
    const float a = 1.5707963f + i * 3.14159265f / 5;
    const float r = i % 2 ? 0.40f : 0.95f;
    px[i] = r * std::cos(a);
    py[i] = r * std::sin(a);
  }
  float best = 1e9f;
  bool inside = false;
  for (int i = 0, j = kCorners - 1; i < kCorners; j = i++) {
    const float ex = px[i] - px[j], ey = py[i] - py[j];
    const float t = std::clamp(((u - px[j]) * ex + (v - py[j]) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    const float dx = u - px[j] - t * ex, dy = v - py[j] - t * ey;
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
    if ((py[i] > v) != (py[j] > v) && u < (px[j] - px[i]) * (v - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
  }
  return inside ? -best : best;
}

// Signed distance to a rounded square. With half 1 and radius 0.35, the side's middle (1, 0) gives
// 0.35 - 0.35 = 0, on the edge, while the corner (1, 1) gives about 0.495 - 0.35 = 0.145, outside.
float RoundedBox(float u, float v, float half, float radius) {
  float qx = std::fabs(u) - half + radius, qy = std::fabs(v) - half + radius;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

const std::vector<std::string>& BuiltInPictureNames() {
  static const std::vector<std::string> names{"Checker", "Road",        "Stripes", "Circle",
                                              "Ring",    "RoundedRect", "Arrow",   "Gradient", "Star", "Shadow", "FocusRing"};
  return names;
}

Picture MakeBuiltInPicture(const std::string& name) {
  if (name == "Checker") {
    Picture p = Blank(64, 64);
    p.smooth = false;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        std::uint8_t k = ((x / 8 + y / 8) % 2) ? 255 : 170;
        Put(p, x, y, {k, k, k, 255});
      }
    return p;
  }
  if (name == "Road") {
    // A road along V, scrolled along its length: grey kerb stones at both sides (their
    // joints every quarter of the picture), a darker gutter, a white edge line, asphalt
    // with grain and a dashed yellow centre line.
    Picture p = Blank(128, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        // Grain from a hash of the texel: a pattern that repeats along a line (any
        // linear formula does) shows as diagonal stripes on a road seen close up.
        std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        const int grain = static_cast<int>(((h ^ (h >> 16)) % 7) * 2);
        const int side = std::min(x, 127 - x);  // texels in from the nearer edge
        Rgba8 c{static_cast<std::uint8_t>(70 + grain), static_cast<std::uint8_t>(70 + grain),
                static_cast<std::uint8_t>(76 + grain), 255};
        if (side < 5) {
          const std::uint8_t k = (y % 32) < 2 ? 150 : static_cast<std::uint8_t>(188 + grain);
          c = {k, k, static_cast<std::uint8_t>(k - 6), 255};
        } else if (side < 7) {
          c = {static_cast<std::uint8_t>(54 + grain), static_cast<std::uint8_t>(54 + grain),
               static_cast<std::uint8_t>(58 + grain), 255};
        } else if (side >= 9 && side < 13) {
          c = {235, 235, 232, 255};
        }
        if (x >= 62 && x < 66 && (y % 64) < 36) c = {240, 220, 60, 255};
        Put(p, x, y, c);
      }
    return p;
  }
  if (name == "Stripes") {
    Picture p = Blank(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        bool dark = ((x + y) / 8) % 2;
        Put(p, x, y, dark ? Rgba8{40, 40, 40, 255} : Rgba8{240, 200, 40, 255});
      }
    return p;
  }
  if (name == "Circle") {
    // Sliced: a pill whose ends are half circles.
    Picture p = Shape(128, [](float u, float v) { return std::sqrt(u * u + v * v) - 1.0f; });
    p.slice = 0.5f;
    return p;
  }
  if (name == "Ring")
    return Shape(128, [](float u, float v) { return std::fabs(std::sqrt(u * u + v * v) - 0.8f) - 0.2f; });
  if (name == "RoundedRect") {
    // The rounding reaches 0.175 of the side in; a quarter holds the corner and its smooth edge.
    Picture p = Shape(128, [](float u, float v) { return RoundedBox(u, v, 1.0f, 0.35f); });
    p.slice = 0.25f;
    return p;
  }
  if (name == "Arrow") {
    // Points up (+V): a shaft and a head.
    return Shape(128, [](float u, float v) {
      float shaft = std::max(std::fabs(u) - 0.22f, std::fabs(v + 0.35f) - 0.6f);
      float head = std::max({v - 0.95f, -(v - 0.15f), std::fabs(u) - (0.95f - v) * 0.9f});
      return std::min(shaft, head);
    });
  }
  if (name == "Star") return Shape(128, StarShape);
  if (name == "Shadow" || name == "FocusRing") return MakeSlicedPicture(name, 32);
  if (name == "Gradient") {
    Picture p = Blank(4, 64);
    p.repeat = false;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 4; ++x) {
        std::uint8_t k = Byte(0.55f + 0.45f * y / 63.0f);
        Put(p, x, y, {k, k, k, 255});
      }
    return p;
  }
  return {};
}

/// The focus ring: a band of kFocusBand of the corner a little inside the edge, with a dark rim
/// on both sides so that it shows on any colour (tinted, the band takes the tint, the rim stays dark).
constexpr float kFocusBand = 0.14f;

Picture FocusRing(int b) {
  const int size = 2 * b + 4;
  Picture p = Blank(size, size);
  p.repeat = false;
  p.slice = static_cast<float>(b) / size;
  const float half = size * 0.5f, band = kFocusBand * b, rim = std::max(1.0f, 0.06f * b);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Depth into the shape from its outer edge.
      const float depth = -RoundedBox(x + 0.5f - half, y + 0.5f - half, half, static_cast<float>(b));
      const float outer = std::clamp(depth + 0.5f, 0.0f, 1.0f);
      const float inner = std::clamp(2 * rim + band - depth + 0.5f, 0.0f, 1.0f);
      const float core = std::clamp(depth - rim + 0.5f, 0.0f, 1.0f) * std::clamp(rim + band - depth + 0.5f, 0.0f, 1.0f);
      const float a = outer * inner;
      if (a <= 0) continue;
      // The rim is black at 55 %, the band white: mix them by how much of the texel is band.
      const float alpha = core + (a - core) * 0.55f;
      const float white = alpha > 0 ? core / alpha : 0;
      Put(p, x, y, {Byte(white), Byte(white), Byte(white), Byte(alpha)});
    }
  return p;
}

Picture MakeSlicedPicture(const std::string& name, int cornerTexels) {
  const bool pill = name == "Circle", shadow = name == "Shadow";
  if (name == "FocusRing") return FocusRing(std::clamp(cornerTexels, 2, 256));
  if (!pill && !shadow && name != "RoundedRect") return {};
  const int b = std::clamp(cornerTexels, 2, 256);
  // Two corners and a few centre texels that the edges and the middle stretch.
  const int size = 2 * b + 4;
  // The rounding of the 128-texel RoundedRect (0.7 of its corner), a pill's whole corner; the
  // shadow fades out over its corner from a core rounded like the panel it lies under.
  const float radius = pill ? static_cast<float>(b) : shadow ? 0.6f * b : 0.7f * b;
  const float half = size * 0.5f;
  const float soft = shadow ? 0.55f * b : 1.0f;
  Picture p = Blank(size, size);
  p.repeat = false;
  p.slice = static_cast<float>(b) / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = x + 0.5f - half, v = y + 0.5f - half;
      const float d = RoundedBox(u, v, half - (shadow ? soft : 0.0f), radius);
      float a;
      if (shadow) {
        const float t = std::clamp(d / soft, 0.0f, 1.0f);
        a = (1 - t) * (1 - t) * 0.5f;  // a soft falloff, half as dark as the colour under it
      } else {
        a = 0.5f - d;
      }
      Put(p, x, y, {255, 255, 255, Byte(a)});
    }
  return p;
}

namespace {

/// assets/pictures/NAME.png, flipped so row 0 is the bottom.
Picture LoadPictureFile(const std::string& name, std::string& error) {
  // Refuses two dots anywhere in the name, even in "a..b".
  if (name.find("..") != std::string::npos) {
    error = "picture names may not leave the pictures folder";
    return {};
  }
  std::string path = File::Join(File::Join(Application::assetsPath(), "pictures"), name + ".png");
  // A missing file leaves `error` empty, which is how Resolve tells it from a file that failed to
  // load.
  if (!File::Exists(path)) return {};
  Picture p;
  if (!LoadPng(path, p.width, p.height, p.rgba, &error)) return {};
  return p;
}

}  // namespace

PictureCache::~PictureCache() {
  for (auto& [name, id] : ids_) renderer_.DestroyTexture(id);
  for (auto& [name, id] : sizedIds_) renderer_.DestroyTexture(id);
}

TextureId PictureCache::Resolve(const std::string& name) {
  if (name.empty()) return 0;
  if (auto it = ids_.find(name); it != ids_.end()) return it->second;
  if (missing_.count(name)) return 0;
  std::string error;
  Picture p = LoadPictureFile(name, error);
  if (p.rgba.empty() && error.empty()) p = MakeBuiltInPicture(name);
  TextureId id = p.rgba.empty() ? 0 : Add(p);
  if (!id) {
    missing_.insert(name);
    Debug::LogWarning("No picture named '" + name + "'" + (error.empty() ? "" : ": " + error) +
                      "; drawn in its plain colour");
    return 0;
  }
  ids_[name] = id;
  return id;
}

TextureId PictureCache::Add(const Picture& p) {
  TextureId id = renderer_.CreateTexture(p.width, p.height, p.rgba.data(),
                                         TextureParams{.smooth = p.smooth, .repeat = p.repeat, .mipmaps = true});
  if (!id) return 0;
  aspects_[id] = static_cast<float>(p.width) / static_cast<float>(p.height);
  slices_[id] = p.slice;
  return id;
}

TextureId PictureCache::ResolveSliced(const std::string& name, float cornerPixels) {
  if (MakeSlicedPicture(name, 2).rgba.empty()) return Resolve(name);
  // A picture file of that name wins over the built-in shape, as in Resolve.
  auto file = shapeFromFile_.find(name);
  if (file == shapeFromFile_.end()) {
    std::string error;
    const bool fromFile = !LoadPictureFile(name, error).rgba.empty() || !error.empty();
    file = shapeFromFile_.emplace(name, fromFile).first;
  }
  if (file->second) return Resolve(name);
  const int corner = std::clamp(static_cast<int>(std::lround(cornerPixels)), 2, 256);
  const std::string key = name + "@" + std::to_string(corner);
  if (auto it = sizedIds_.find(key); it != sizedIds_.end()) return it->second;
  const TextureId id = Add(MakeSlicedPicture(name, corner));
  if (!id) return Resolve(name);
  sizedIds_[key] = id;
  return id;
}

float PictureCache::Slice(TextureId id) const {
  auto it = slices_.find(id);
  return it == slices_.end() ? 0.0f : it->second;
}

float PictureCache::Aspect(TextureId id) const {
  auto it = aspects_.find(id);
  return it == aspects_.end() ? 1.0f : it->second;
}

}  // namespace eng
