// Registers the UI's component types for scene files, its engine module (pointer handling
// after input) and its automation providers (UI points, buttons by bound method, texts).
#pragma once

namespace eng {
/// Call once before creating an engine or harness; later calls do nothing more.
void RegisterUi();
}
