// Registers the ease names for files and the tween engine module: tweens advance after
// Update every frame.
#pragma once

namespace eng {
/// Part of RegisterEngineTypes. Safe to call again.
void RegisterTweenTypes();
}
