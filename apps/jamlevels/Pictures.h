// The reaction pictures of the parking-jam cars, drawn by code: an angry face, a happy face,
// a shaken fist for the driver's arm and a spark for a bump.
#pragma once

#include <string>

namespace jamlevels {

/// Writes EmojiAngry, EmojiHappy, EmojiFist and Spark (.png, 128 x 128) into `dir`; false
/// with `error` when a file cannot be written.
bool WriteReactionPictures(const std::string& dir, std::string& error);

}  // namespace jamlevels
