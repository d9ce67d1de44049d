// Registers every layer's types and modules, sets up the services and reads the build list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace game_app {

struct CommandLine;

void RegisterAllTypes();
/// Applies flags that configure services before the engine starts (--no-ads, --no-analytics).
void ConfigureServices(const CommandLine& cl);
/// Logs that the default controls are used when the data folder has no bindings file yet
/// (the engine reads the file as it starts and names a damaged one itself).
void NoteControlsFile();
/// The phone build: the player is on the touch screen from the start.
void PromptForTouch();
/// What a run started with --scene gets before its scene, as a run through the splash screen
/// would: the per-screen start-up step (the progress record and the save file), the ad
/// service initialised with consent and preloaded, the analytics start-up check (answered
/// before the scene starts), the level of --level as GameManager.CurrentLevel and the mode of --mode as
/// SaveData.ModesNum.
void PrepareDirectStart(const CommandLine& cl);

}  // namespace game_app
