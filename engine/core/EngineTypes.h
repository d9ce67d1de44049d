// Registers the engine core's own reflected types (Transform) by explicit call.
#pragma once

namespace eng {
void RegisterEngineTypes();
}
