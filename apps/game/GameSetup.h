// Registers every layer's types and modules and reads the build list: the one place that
// knows which layers this executable was built with.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace game_app {

struct CommandLine;

void RegisterAllTypes();
/// Applies flags that configure services before the engine starts (--no-ads, --no-analytics).
void ConfigureServices(const CommandLine& cl);
/// Reads assets/scenes/buildlist.json; on failure returns false with the reason.
bool LoadBuildList(std::vector<eng::SceneEntry>& out, std::string& error);
/// The per-screen start-up step (creates the progress record and loads the save file), run
/// before a scene that was chosen with --scene so it never starts without a record.
void RunStartupStep();

}  // namespace game_app
