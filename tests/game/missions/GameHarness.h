// A test fixture with a harness and every layer's types registered, as the game has them.
#pragma once

#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "engine/testing/Harness.h"
#include "game/RegisterGame.h"
#include "kits/RegisterKits.h"

class GameHarness : public ::testing::Test {
 protected:
  static bool Register() {
    eng::RegisterEngineTypes();
    kits::RegisterKitTypes();
    game::RegisterGameTypes();
    return true;
  }
  bool registered_ = Register();
  eng::Harness h;
};
