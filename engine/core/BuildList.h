// The build list: the scenes of the game in build order (a scene's position is its build
// index), read from assets/scenes/buildlist.json.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace eng {

/// assets/scenes/buildlist.json under the assets folder.
std::string BuildListPath();

/// Reads a build list file: {"scenes": [{"name": ..., "file": ...}, ...]}; a missing "file"
/// is NAME.json. An index whose screen is not written yet holds a stand-in file under its
/// own name, so later indices keep their numbers. `start` receives the scene a run begins
/// with (the "start" key, which must name a listed scene; empty: the first of the list). On
/// failure returns false with the path and the reason; `out` is left as it was.
bool ReadBuildList(const std::string& path, std::vector<SceneEntry>& out, std::string& error,
                   std::string* start = nullptr);

}  // namespace eng
