// The engine's key names are the window layer's: every listed name is what the window
// reports for some key, and every key a default input binding uses is listed.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/InputActions.h"
#include "engine/core/KeyNames.h"

namespace eng::test {
namespace {

TEST(KeyNames, EachListedNameIsTheWindowsNameOfAKeyAndTheBindingsUseOnlyListedNames) {
  for (const std::string& name : KeyNames()) {
    SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    ASSERT_NE(key, SDLK_UNKNOWN) << name;
    EXPECT_EQ(std::string(SDL_GetKeyName(key)), name);
  }
  InputActions::ResetBindings();
  for (const std::string& action : InputActions::Names()) {
    const InputBinding* b = InputActions::BindingOf(action);
    ASSERT_NE(b, nullptr) << action;
    for (const auto* keys : {&b->positiveKeys, &b->negativeKeys})
      for (const std::string& k : *keys) EXPECT_TRUE(IsKeyName(k)) << action << ": " << k;
  }
}

}  // namespace
}  // namespace eng::test
