// Registers the media component types and records for scene files, the stock sounds, and the
// media engine module (animations, animators and particles after Update; audio after LateUpdate).
#pragma once

namespace eng {
/// Part of RegisterEngineTypes. Safe to call again.
void RegisterMediaTypes();
}
