// The pictures of the parking-jam mode, drawn by code: the cars' reactions (an angry face, a
// happy face, a shaken fist for the driver's arm, a spark for a bump) and the pedestrian in
// two steps of her walk.
#pragma once

#include <string>

namespace jamlevels {

/// Writes EmojiAngry, EmojiHappy, EmojiFist, Spark, PedestrianStand and PedestrianStep
/// (.png, 128 x 128) into `dir`; false
/// with `error` when a file cannot be written.
bool WriteReactionPictures(const std::string& dir, std::string& error);

}  // namespace jamlevels
