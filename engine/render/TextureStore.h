// The RGBA textures the game makes from pixel arrays, known to the renderer by id.
#pragma once

#include "engine/render/RenderList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

/// How a texture is sampled.
struct TextureParams {
  bool smooth = true;    ///< linear filtering; false: nearest texel (pixel art)
  bool repeat = true;    ///< wrap around (scrolling roads); false: clamp to the edge
  bool mipmaps = false;  ///< build mipmaps and filter across them (textures seen from far
                         ///< away and at grazing angles, like a road ahead)
};

class TextureStore {
 public:
  TextureStore() = default;
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  /// `rgba` holds width*height RGBA8 texels, row 0 at the bottom (as GL and read-back).
  /// Returns 0 when the size is not positive or the pixels are missing.
  TextureId Create(int width, int height, const std::uint8_t* rgba, const TextureParams& p);
  /// Replaces the texels (the size may change). False for an unknown id or bad size.
  bool Update(TextureId id, int width, int height, const std::uint8_t* rgba);
  void Destroy(TextureId id);
  bool Has(TextureId id) const { return textures_.count(id) != 0; }
  /// GL texture name, or 0 when the id is unknown.
  unsigned GlName(TextureId id) const;
  size_t Count() const { return textures_.size(); }

  /// Size and mipmaps of a texture; false for an unknown id.
  bool Describe(TextureId id, int& width, int& height, bool& mipmapped) const;
  /// A small smooth texture keeps a copy of its texels, which the interface copies into
  /// its atlas: its size, texels (rows bottom-up), a key that changes whenever the texels
  /// do, whether it has mipmaps (the atlas has only the full-size texels) and whether it
  /// wraps. False for other textures.
  bool AtlasCopy(TextureId id, int& width, int& height, const std::uint8_t*& rgba, std::uint64_t& key,
                 bool& mipmapped, bool& wraps) const;
  /// The next mipmap level of `src` (w x h RGBA8): each texel the rounded mean of the 2 x 2
  /// (at an odd last row or column, 2 x 1) texels under it.
  static void HalveLevel(const std::vector<std::uint8_t>& src, int w, int h, std::vector<std::uint8_t>& dst,
                         int& nw, int& nh);
  /// Largest side of a texture that keeps such a copy.
  static constexpr int kAtlasCopySide = 256;

  /// Texture samples along grazing views for mipmapped smooth textures (1: plain
  /// mipmaps), as far as the driver has them; textures made before follow at once.
  void SetAnisotropy(int samples);
  /// What mipmapped textures are filtered with now (1 when the driver has no such filter).
  float Anisotropy() const { return applied_; }

 private:
  struct Texture {
    unsigned name = 0;
    int width = 0, height = 0;
    TextureParams params;
    std::vector<std::uint8_t> copy;  // see AtlasCopy
    std::uint32_t revision = 0;
  };
  void KeepCopy(Texture& t, const std::uint8_t* rgba);
  void Upload(const Texture& t, const std::uint8_t* rgba);
  void ApplyAnisotropy(const Texture& t) const;
  float DriverMaximum();

  float driverMaximum_ = -1;  ///< the most the driver allows; 1 when it has no such filter
  float applied_ = 1;

  std::unordered_map<TextureId, Texture> textures_;
  TextureId next_ = 1;
};

}  // namespace eng
