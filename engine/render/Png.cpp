/*
 * Saves and loads RGBA8 pixels as PNG through the stb libraries, whose code is compiled into this
 * file with static linkage. Both directions flip the rows, because PNG starts at the top and the
 * engine's pixels start at the bottom, so a saved picture loads back the same way up.
 */
#include "engine/render/Png.h"

#include <algorithm>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

bool SavePng(const std::string& path, int width, int height,
             const std::vector<std::uint8_t>& rgbaBottomUp, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Must come before the casts to size_t, which would turn a negative size into a huge one.
  if (width <= 0 || height <= 0) return fail("PNG size must be positive");
  const size_t stride = static_cast<size_t>(width) * 4;
  if (rgbaBottomUp.size() != stride * static_cast<size_t>(height))
    return fail("PNG pixel data does not match " + std::to_string(width) + "x" +
                std::to_string(height));
  // GL rows start at the bottom; PNG rows start at the top: write from the last row
  // with a negative stride.
  const std::uint8_t* lastRow = rgbaBottomUp.data() + stride * static_cast<size_t>(height - 1);
  // For a 2x2 picture the stride is 8: writing starts at byte 8 and steps back to byte 0.
  if (!stbi_write_png(path.c_str(), width, height, 4, lastRow, -static_cast<int>(stride)))
    return fail("cannot write PNG file " + path);
  return true;
}

bool LoadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgbaBottomUp,
             std::string* error) {
  int n = 0;
  // The final 4 asks for four channels whatever the file holds; `n` receives the file's own count
  // and is not used.
  stbi_uc* data = stbi_load(path.c_str(), &width, &height, &n, 4);
  if (!data) {
    if (error) *error = path + ": " + stbi_failure_reason();
    return false;
  }
  const size_t stride = static_cast<size_t>(width) * 4;
  rgbaBottomUp.resize(stride * static_cast<size_t>(height));
  // With height 3, output row 0 is taken from decoded row 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(data + static_cast<size_t>(height - 1 - y) * stride, stride,
                rgbaBottomUp.begin() + static_cast<std::ptrdiff_t>(y * stride));
  stbi_image_free(data);
  return true;
}

}  // namespace eng
