// Registers the tween engine module: tweens advance after Update every frame.
#pragma once

namespace eng {
/// Call once before creating an engine or harness; later calls do nothing more.
void RegisterTween();
}
