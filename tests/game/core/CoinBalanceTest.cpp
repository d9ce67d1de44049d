// The coin balance changes only by earning and spending: the ceiling, a refused price or
// amount, the save after every change and the listeners told of it.
#include <gtest/gtest.h>

#include <climits>

#include "game/core/CoinBalance.h"
#include "tests/game/core/SaveFixture.h"

namespace game::test {
namespace {

class CoinBalanceTest : public SaveFixture {
 protected:
  void SetUp() override { Launch(); }
  /// The balance the next launch reads from the save file.
  int SavedCoins() {
    StartNewRun();
    RunStartUpStep();
    return SaveData::Instance->Coins;
  }
};

TEST_F(CoinBalanceTest, EarningAndSpendingSaveAtOnceAndTellTheListenersWhatChanged) {
  std::vector<std::pair<int, int>> told;
  auto* owner = h.Find("Splash")->GetComponent<FirstScreen>();
  CoinBalance::Listen(*owner, [&](const CoinChange& c) { told.emplace_back(c.balance, c.amount); });

  EXPECT_EQ(CoinBalance::Earn(250), 250);
  EXPECT_TRUE(CoinBalance::Spend(200));
  EXPECT_FALSE(CoinBalance::Spend(51));  // one coin short: nothing changes
  EXPECT_TRUE(CoinBalance::Spend(50));   // exactly the balance
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{250, 250}, {50, -200}, {0, -50}}));
  EXPECT_EQ(SavedCoins(), 0);

  // Near the ceiling only what fits is added; a negative amount or price is refused.
  SaveData::Instance->Coins = INT_MAX - 10;
  EXPECT_EQ(CoinBalance::Earn(100), 10);
  EXPECT_EQ(CoinBalance::Earn(-5), 0);
  EXPECT_TRUE(h.LogContains("-5 coins cannot be earned"));
  EXPECT_FALSE(CoinBalance::Spend(-5));
  EXPECT_EQ(SavedCoins(), INT_MAX);
}

TEST_F(CoinBalanceTest, AListenerEndsWithItsOwner) {
  int calls = 0;
  CoinBalance::Listen(*h.Find("Splash")->GetComponent<FirstScreen>(), [&](const CoinChange&) { ++calls; });
  CoinBalance::Earn(1);
  ASSERT_TRUE(h.LoadScene("Splash"));  // the old screen and its component are gone
  h.Step(1);
  CoinBalance::Earn(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(SaveData::Instance->Coins, 2);
}

}  // namespace
}  // namespace game::test
