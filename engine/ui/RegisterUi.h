// Registers the UI's component types for scene files, its engine module (pointer handling
// after input) and its automation providers (UI points, buttons by bound method, texts).
#pragma once

namespace eng {
/// Part of RegisterEngineTypes. Safe to call again.
void RegisterUiTypes();
}
