// Named pictures for materials and UI images: a few made by code, others read from
// assets/pictures/NAME.png, turned into textures of one renderer on first use.
#pragma once

#include "engine/render/RenderList.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class GlRenderer;

/// RGBA8 texels, row 0 at the bottom, as the renderer takes them.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool smooth = true;
  bool repeat = true;
  /// Part of each side that is corner (drawn unstretched when sliced); 0: not sliceable.
  float slice = 0;
};

/// The pictures drawn by code: "Checker", "Road", "Stripes", "Circle", "Ring",
/// "RoundedRect", "Arrow", "Gradient", "Star", "Shadow", "FocusRing". Empty for any other name.
Picture MakeBuiltInPicture(const std::string& name);
/// The names MakeBuiltInPicture knows.
const std::vector<std::string>& BuiltInPictureNames();
/// The sliceable shapes ("RoundedRect", "Circle" as a pill, "Shadow" a soft rounded patch,
/// "FocusRing" a rounded band 0.14 of the corner wide with a dark rim each side)
/// drawn for corners of `cornerTexels` (2 to 256), so that a sliced image drawn with corners of
/// that many pixels maps one texel to one pixel and keeps a crisp one-pixel edge at any
/// screen size. Empty for any other name.
Picture MakeSlicedPicture(const std::string& name, int cornerTexels);

/// Resolves picture names to textures of one renderer, each made once.
class PictureCache {
 public:
  explicit PictureCache(GlRenderer& renderer) : renderer_(renderer) {}
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  /// 0 for an empty name; 0 and one logged warning per name the game has no picture of.
  TextureId Resolve(const std::string& name);
  /// A sliced image's picture for corners of `cornerPixels` on screen: the built-in sliceable
  /// shapes are made at that size (one texture per size met), other pictures as Resolve.
  TextureId ResolveSliced(const std::string& name, float cornerPixels);
  /// Width / height of a resolved picture, 1 when unknown.
  float Aspect(TextureId id) const;
  /// The picture's corner part for sliced drawing (0 when it has none).
  float Slice(TextureId id) const;

 private:
  GlRenderer& renderer_;
  std::unordered_map<std::string, TextureId> ids_;
  std::unordered_map<TextureId, float> aspects_;
  std::unordered_map<TextureId, float> slices_;
  std::unordered_map<std::string, TextureId> sizedIds_;  // "name@corner texels"
  std::unordered_map<std::string, bool> shapeFromFile_;   // a sliceable shape's name has a file
  TextureId Add(const Picture& p);
  std::set<std::string> missing_;
};

}  // namespace eng
