// The engine layer's one registration entry: the types, engine modules and automation
// providers of every engine folder.
#pragma once

namespace eng {
/// The app, every test fixture and every benchmark call this (then kits::RegisterKitTypes
/// and game::RegisterGameTypes) before creating an engine or harness. Safe to call again.
void RegisterEngineTypes();
}  // namespace eng
