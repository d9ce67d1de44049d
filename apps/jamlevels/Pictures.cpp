#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace jamlevels {

namespace {

constexpr int kSize = 128;

struct Rgba {
  float r, g, b, a;
};

/// A picture built from shapes given as signed distances (negative inside), painted in
/// order with a soft one-pixel edge, on a clear background.
class Canvas {
 public:
  Canvas() : px_(kSize * kSize, Rgba{0, 0, 0, 0}) {}

  /// `dist(x, y)` in pixels, with x to the right and y downwards from the top-left corner.
  void Paint(const std::function<float(float, float)>& dist, Rgba c) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        float d = dist(x + 0.5f, y + 0.5f);
        float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
        if (cover <= 0) continue;
        Rgba& p = px_[y * kSize + x];
        float a = cover + p.a * (1 - cover);
        if (a <= 0) continue;
        p.r = (c.r * cover + p.r * p.a * (1 - cover)) / a;
        p.g = (c.g * cover + p.g * p.a * (1 - cover)) / a;
        p.b = (c.b * cover + p.b * p.a * (1 - cover)) / a;
        p.a = a;
      }
  }

  bool Save(const std::string& path) const {
    std::vector<std::uint8_t> out(kSize * kSize * 4);
    for (int i = 0; i < kSize * kSize; ++i) {
      out[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(px_[i].r * 255));
      out[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(px_[i].g * 255));
      out[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(px_[i].b * 255));
      out[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(px_[i].a * 255));
    }
    return stbi_write_png(path.c_str(), kSize, kSize, 4, out.data(), kSize * 4) != 0;
  }

 private:
  std::vector<Rgba> px_;
};

Rgba Hex(unsigned v, float a = 1) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a}; }

auto Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
auto Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return (k - 1) * std::min(rx, ry);
  };
}
/// A thick segment from (ax, ay) to (bx, by), round at the ends.
auto Bar(float ax, float ay, float bx, float by, float r) {
  return [=](float x, float y) {
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * dx, y - ay - t * dy) - r;
  };
}
/// A thick arc of the circle (cx, cy, radius) between the angles (radians, y downwards).
auto Arc(float cx, float cy, float radius, float from, float to, float r) {
  return [=](float x, float y) {
    float a = std::atan2(y - cy, x - cx);
    if (a < from) a += 6.2831853f;
    if (a >= from && a <= to) return std::fabs(std::hypot(x - cx, y - cy) - radius) - r;
    float e1 = std::hypot(x - cx - radius * std::cos(from), y - cy - radius * std::sin(from));
    float e2 = std::hypot(x - cx - radius * std::cos(to), y - cy - radius * std::sin(to));
    return std::min(e1, e2) - r;
  };
}
auto RoundBox(float cx, float cy, float hw, float hh, float round) {
  return [=](float x, float y) {
    float qx = std::fabs(x - cx) - hw + round, qy = std::fabs(y - cy) - hh + round;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - round;
  };
}
auto Star(float cx, float cy, float outer, float inner, int points) {
  return [=](float x, float y) {
    float a = std::atan2(y - cy, x - cx), d = std::hypot(x - cx, y - cy);
    float sector = 6.2831853f / points;
    float t = std::fabs(std::fmod(a + 10 * sector, sector) / sector - 0.5f) * 2;  // 0 at a tip, 1 between
    float edge = outer + (inner - outer) * t;
    return (d - edge) * 0.8f;
  };
}

const Rgba kInk = Hex(0x3E2723);
const Rgba kWhite = Hex(0xFFFFFF);

void Face(Canvas& c, Rgba fill) {
  c.Paint(Circle(64, 64, 60), kWhite);  // a white rim so the face reads on any car
  c.Paint(Circle(64, 64, 54), fill);
}

/// The pedestrian, standing and facing the player, as a sticker: every part gets a white
/// rim and a dark line around it before the parts are filled, so she reads on the grey road
/// and on the grass alike. `stride` spreads her legs (0: together, 1: mid-step).
void Pedestrian(Canvas& c, float stride) {
  using Shape = std::function<float(float, float)>;
  const Rgba hair = Hex(0xECEFF1), skin = Hex(0xFFCC80), dress = Hex(0x8E24AA), stick = Hex(0x6D4C41);
  const Rgba shoe = Hex(0x37474F), collar = Hex(0xF8BBD0);
  const float spread = 9 * stride;
  struct Part {
    Shape shape;
    Rgba fill;
  };
  const Part parts[] = {
      {Bar(100, 64, 104, 118, 3.2f), stick},                              // walking stick
      {Bar(58, 92, 58 - spread, 114, 5.5f), skin},                        // legs
      {Bar(70, 92, 70 + spread, 114, 5.5f), skin},
      {Ellipse(56 - spread, 117, 8, 5), shoe},                            // shoes
      {Ellipse(72 + spread, 117, 8, 5), shoe},
      {Bar(46, 50, 38, 80, 5.5f), skin},                                  // arms
      {Bar(82, 50, 99, 66, 5.5f), skin},
      {RoundBox(64, 64, 19, 22, 9), dress},                               // dress
      {Ellipse(64, 86, 27, 13), dress},
      {Ellipse(64, 46, 12, 5), collar},
      {Circle(64, 12, 8.5f), hair},                                       // bun
      {Circle(64, 29, 15), skin},                                         // head
  };
  for (const Part& p : parts) c.Paint([&](float x, float y) { return p.shape(x, y) - 5; }, kWhite);
  for (const Part& p : parts) c.Paint([&](float x, float y) { return p.shape(x, y) - 2; }, kInk);
  for (const Part& p : parts) c.Paint(p.shape, p.fill);
  c.Paint(Ellipse(64, 19, 14.5f, 6.5f), hair);                            // grey hair over the brow
  c.Paint(Arc(57, 30, 4.5f, 0, 6.2831853f, 1.4f), kInk);                  // glasses
  c.Paint(Arc(71, 30, 4.5f, 0, 6.2831853f, 1.4f), kInk);
  c.Paint(Bar(61.5f, 30, 66.5f, 30, 1.2f), kInk);
  c.Paint(Arc(64, 34, 5, 0.5f, 2.6f, 1.3f), kInk);                        // a smile
}

}  // namespace

bool WriteReactionPictures(const std::string& dir, std::string& error) {
  struct Item {
    const char* name;
    std::function<void(Canvas&)> draw;
  };
  const Item items[] = {
      {"EmojiAngry",
       [](Canvas& c) {
         Face(c, Hex(0xF4511E));
         c.Paint(Bar(34, 40, 56, 52, 5), kInk);  // brows down towards the nose
         c.Paint(Bar(94, 40, 72, 52, 5), kInk);
         c.Paint(Ellipse(47, 62, 7, 8), kInk);
         c.Paint(Ellipse(81, 62, 7, 8), kInk);
         c.Paint(Arc(64, 104, 24, 3.6f, 5.8f, 5), kInk);  // a frown
       }},
      {"EmojiHappy",
       [](Canvas& c) {
         Face(c, Hex(0xFDD835));
         c.Paint(Arc(46, 58, 10, 3.4f, 6.0f, 4.5f), kInk);  // eyes closed in a smile
         c.Paint(Arc(82, 58, 10, 3.4f, 6.0f, 4.5f), kInk);
         c.Paint(Ellipse(64, 80, 28, 20), kInk);            // open laugh
         c.Paint(Ellipse(64, 70, 30, 12), Hex(0xFDD835));   // its top edge
         c.Paint(Ellipse(64, 92, 14, 7), Hex(0xE57373));    // tongue
         c.Paint(Circle(30, 78, 8), Hex(0xFF8A65, 0.7f));   // cheeks
         c.Paint(Circle(98, 78, 8), Hex(0xFF8A65, 0.7f));
       }},
      {"EmojiFist",
       [](Canvas& c) {
         c.Paint(Circle(64, 64, 60), kWhite);
         c.Paint(Circle(64, 64, 54), Hex(0xE53935));  // a red alarm disc behind the fist
         const Rgba skin = Hex(0xFFCC80), line = Hex(0x6D4C41);
         c.Paint(RoundBox(64, 72, 32, 28, 13), line);  // the hand, outlined
         c.Paint(RoundBox(64, 72, 29, 25, 11), skin);
         for (int i = 0; i < 4; ++i) {
           c.Paint(RoundBox(40 + i * 16, 44, 9, 12, 8), line);  // knuckles
           c.Paint(RoundBox(40 + i * 16, 44, 6.5f, 9.5f, 6), skin);
         }
         c.Paint(RoundBox(62, 80, 24, 8, 7), line);  // the thumb across
         c.Paint(RoundBox(62, 80, 21.5f, 5.5f, 5), skin);
       }},
      {"Spark",
       [](Canvas& c) {
         c.Paint(Star(64, 64, 63, 34, 12), Hex(0xFF6F00));  // a comic bang
         c.Paint(Star(64, 64, 50, 27, 12), Hex(0xFFD600));
         c.Paint(Circle(64, 64, 18), kWhite);
       }},
      {"PedestrianStand", [](Canvas& c) { Pedestrian(c, 0); }},
      {"PedestrianStep", [](Canvas& c) { Pedestrian(c, 1); }},
  };
  for (const Item& it : items) {
    Canvas c;
    it.draw(c);
    std::string path = dir + "/" + it.name + ".png";
    if (!c.Save(path)) {
      error = path + " cannot be written";
      return false;
    }
  }
  return true;
}

}  // namespace jamlevels
