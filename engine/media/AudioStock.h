// The game's stock sounds and music loops, listed in the clip library by
// AudioClips::AddStandardClips (each made when first played).
#pragma once

#include <string>
#include <vector>

namespace eng::stock {

/// The events' one-shots and the effects' loops (AudioSounds.cpp).
void AddSounds();
/// The music loops (AudioMusic.cpp).
void AddMusic();
/// Their names: the menus' loop first, then one per mode.
const std::vector<std::string>& MusicNames();

}  // namespace eng::stock
