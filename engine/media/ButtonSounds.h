// The interface's button sounds: a press plays its button's clip on one source kept across
// scenes (heard over a paused level too).
#pragma once

namespace eng {

/// Gives the UI's buttons their sound player (once, with the media types).
void InstallButtonSounds();

}  // namespace eng
