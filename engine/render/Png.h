// Writes RGBA8 pixels read back from GL (rows bottom-up) as a PNG file, top row first, and reads them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// False (and a reason in `error`, when given) if the size does not match the pixels or
/// the file cannot be written.
bool SavePng(const std::string& path, int width, int height,
             const std::vector<std::uint8_t>& rgbaBottomUp, std::string* error = nullptr);

/// Reads a PNG file as RGBA8 pixels, rows bottom-up (as textures and read-back take them).
/// False (and a reason in `error`, when given) if it cannot be read.
bool LoadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgbaBottomUp,
             std::string* error = nullptr);

}  // namespace eng
