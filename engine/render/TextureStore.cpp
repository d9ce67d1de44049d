/*
 * Keeps GL textures under ids of its own, together with their sizes, sampling choices and, for
 * small smooth ones, a copy of the texels. Create and Update both pass through Upload, which sends
 * the full-size level, builds the smaller ones on the CPU and sets the filters, and then through
 * KeepCopy. The anisotropy is one value for the whole store: SetAnisotropy limits it to the
 * driver's maximum and applies it to existing textures, while later uploads pick it up. Creating,
 * updating and destroying textures, and the destructor, need the GL context current.
 */
#include "engine/render/TextureStore.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace eng {
// `src` and `dst` must be different vectors, since `dst` is resized before `src` is read. A side
// of 1 stays 1, so a 4 x 1 level becomes 2 x 1 and then 1 x 1.
void TextureStore::HalveLevel(const std::vector<std::uint8_t>& src, int w, int h, std::vector<std::uint8_t>& dst,
                              int& nw, int& nh) {
  nw = std::max(1, w / 2);
  nh = std::max(1, h / 2);
  dst.resize(static_cast<size_t>(nw) * nh * 4);
  for (int y = 0; y < nh; ++y) {
    // The clamp matters for a side of 1, where both samples fall on the same row or column and the
    // mean still divides by four.
    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int xx, int yy) { return src[(static_cast<size_t>(yy) * w + xx) * 4 + c]; };
        const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
        // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4 gives 11 where plain
        // division would give 10. The sum is an int, so four times 255 does not overflow.
        dst[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
}

TextureStore::~TextureStore() {
  for (auto& [id, t] : textures_) gl::DeleteTextures(1, &t.name);
}

// Leaves the texture bound, which ApplyAnisotropy relies on. `rgba` must hold width * height * 4
// bytes for the size already stored in `t`.
void TextureStore::Upload(const Texture& t, const std::uint8_t* rgba) {
  gl::BindTexture(GL_TEXTURE_2D, t.name);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba);
  const GLint mag = t.params.smooth ? GL_LINEAR : GL_NEAREST;
  GLint min = mag;
  if (t.params.mipmaps) {
    min = t.params.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    // The smaller levels are made here rather than by the driver: a software
    // rasteriser makes them with a drawing program it first has to compile, which cost
    // the first picture of a run a fifth of a second.
    std::vector<std::uint8_t> level(rgba, rgba + static_cast<size_t>(t.width) * t.height * 4), next;
    int w = t.width, h = t.height;
    // Runs until both sides are 1, because GL treats a mipmapped texture with missing levels as
    // incomplete. An 8 x 2 texture gets 4 x 1, 2 x 1 and 1 x 1 as levels 1 to 3.
    for (int k = 1; w > 1 || h > 1; ++k) {
      int nw = 0, nh = 0;
      HalveLevel(level, w, h, next, nw, nh);
      gl::TexImage2D(GL_TEXTURE_2D, k, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
      // The level just made becomes the source of the next, and the old buffer is reused for
      // output.
      level.swap(next);
      w = nw;
      h = nh;
    }
    ApplyAnisotropy(t);
  }
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  const GLint wrap = t.params.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Acts on whatever texture is bound, so the caller binds `t` first. Until the driver has been
// asked, the maximum is -1 and this returns early; the first SetAnisotropy above 1 then catches up
// on textures made before it.
void TextureStore::ApplyAnisotropy(const Texture& t) const {
  // Mipmaps alone blur a road seen along its length into grey; a few samples along the
  // view keep its lines. Each one costs a software rasteriser a texture lookup per pixel
  // (and its filter can stall a frame for seconds), so the low preset goes without.
  if (!t.params.mipmaps || !t.params.smooth || driverMaximum_ <= 1.0f) return;
  gl::TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, applied_);
}

void TextureStore::SetAnisotropy(int samples) {
  // Asking for 16 where the driver allows 8 gives 8, and 0 or less gives 1.
  const float wanted = std::min(std::max(1.0f, static_cast<float>(samples)), DriverMaximum());
  if (wanted == applied_) return;
  applied_ = wanted;
  for (auto& [id, t] : textures_) {
    if (!t.params.mipmaps || !t.params.smooth) continue;
    gl::BindTexture(GL_TEXTURE_2D, t.name);
    ApplyAnisotropy(t);
  }
}

float TextureStore::DriverMaximum() {
  // Negative means not asked yet; the answer is at least 1 afterwards, so the extension list is
  // walked only once.
  if (driverMaximum_ < 0) {
    // An extension of the 3.3 context (core only from 4.6): asked for by name.
    driverMaximum_ = 1;
    GLint count = 0;
    gl::GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
      const auto* name = reinterpret_cast<const char*>(gl::GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
      if (!name) continue;
      const std::string_view n(name);
      if (n == "GL_ARB_texture_filter_anisotropic" || n == "GL_EXT_texture_filter_anisotropic") {
        GLfloat most = 0;
        gl::GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &most);
        driverMaximum_ = std::max(1.0f, most);
        break;
      }
    }
  }
  return driverMaximum_;
}

TextureId TextureStore::Create(int width, int height, const std::uint8_t* rgba,
                               const TextureParams& p) {
  if (width <= 0 || height <= 0 || !rgba) return 0;
  Texture t;
  t.width = width;
  t.height = height;
  t.params = p;
  gl::GenTextures(1, &t.name);
  Upload(t, rgba);
  KeepCopy(t, rgba);
  // Ids count up from 1 and are not handed out again after Destroy, which leaves 0 free to mean
  // failure.
  TextureId id = next_++;
  textures_.emplace(id, std::move(t));
  return id;
}

bool TextureStore::Update(TextureId id, int width, int height, const std::uint8_t* rgba) {
  auto it = textures_.find(id);
  if (it == textures_.end() || width <= 0 || height <= 0 || !rgba) return false;
  it->second.width = width;
  it->second.height = height;
  Upload(it->second, rgba);
  KeepCopy(it->second, rgba);
  // Changes the key AtlasCopy returns, so a holder of the old texels can tell they are out of
  // date.
  ++it->second.revision;
  return true;
}

void TextureStore::Destroy(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  gl::DeleteTextures(1, &it->second.name);
  textures_.erase(it);
}

void TextureStore::KeepCopy(Texture& t, const std::uint8_t* rgba) {
  const bool small = t.width <= kAtlasCopySide && t.height <= kAtlasCopySide;
  if (!small || !t.params.smooth) {
    // An Update can make a small texture large, and an old copy would then no longer match its
    // size.
    t.copy.clear();
    return;
  }
  t.copy.assign(rgba, rgba + static_cast<size_t>(t.width) * t.height * 4);
}

bool TextureStore::Describe(TextureId id, int& width, int& height, bool& mipmapped) const {
  auto it = textures_.find(id);
  if (it == textures_.end()) return false;
  width = it->second.width;
  height = it->second.height;
  mipmapped = it->second.params.mipmaps;
  return true;
}

bool TextureStore::AtlasCopy(TextureId id, int& width, int& height, const std::uint8_t*& rgba,
                             std::uint64_t& key, bool& mipmapped, bool& wraps) const {
  auto it = textures_.find(id);
  if (it == textures_.end() || it->second.copy.empty()) return false;
  width = it->second.width;
  height = it->second.height;
  // Points into the store's own copy, so it is valid only until this texture is updated or
  // destroyed. Adding other textures does not move it, as unordered_map keeps its elements in
  // place.
  rgba = it->second.copy.data();
  // The revision sits above the low 32 bits and the id below: revision 2 of id 5 gives 2 * 2^32 +
  // 5.
  key = (static_cast<std::uint64_t>(it->second.revision) << 32) | id;
  mipmapped = it->second.params.mipmaps;
  wraps = it->second.params.repeat;
  return true;
}

unsigned TextureStore::GlName(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? 0 : it->second.name;
}

}  // namespace eng
