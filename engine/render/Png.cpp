#include "engine/render/Png.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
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
  if (width <= 0 || height <= 0) return fail("PNG size must be positive");
  const size_t stride = static_cast<size_t>(width) * 4;
  if (rgbaBottomUp.size() != stride * static_cast<size_t>(height))
    return fail("PNG pixel data does not match " + std::to_string(width) + "x" +
                std::to_string(height));
  // GL rows start at the bottom; PNG rows start at the top: write from the last row
  // with a negative stride.
  const std::uint8_t* lastRow = rgbaBottomUp.data() + stride * static_cast<size_t>(height - 1);
  if (!stbi_write_png(path.c_str(), width, height, 4, lastRow, -static_cast<int>(stride)))
    return fail("cannot write PNG file " + path);
  return true;
}

}  // namespace eng
