/*
 * Changes the current record's coins through Earn and Spend, which both finish in Changed: it
 * saves first, then passes the new balance and the signed amount to the listeners. These sit in
 * one shared list, and those whose owner is gone are dropped at the next change.
 */
#include "game/core/CoinBalance.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/CappedAdd.h"
#include "game/core/CurrentRecord.h"
#include "game/core/KVR_SaveLoad.h"

namespace game {
namespace {

struct Listener {
  eng::Ref<eng::Component> owner;
  std::function<void(const CoinChange&)> call;
};

std::vector<Listener>& Listeners() {
  static std::vector<Listener> list;
  return list;
}

void Changed(int amount) {
  KVR_SaveLoad::SaveProgress();
  const CoinChange change{CurrentRecord().Coins, amount};
  // A listener may add another or destroy its owner: the list is walked on a copy.
  std::erase_if(Listeners(), [](const Listener& l) { return !l.owner; });
  const std::vector<Listener> now = Listeners();
  for (const Listener& l : now)
    if (l.owner) l.call(change);
}

}  // namespace

int CoinBalance::Coins() { return CurrentRecord().Coins; }

int CoinBalance::Earn(int coins) {
  if (coins < 0) {
    eng::Debug::LogWarning("Coins: " + std::to_string(coins) + " coins cannot be earned; the balance stays");
    return 0;
  }
  SaveData& r = CurrentRecord();
  // The cap may swallow part of the sum: with a balance of INT_MAX - 3, earning 10 adds 3, and 3
  // is what the listeners and the caller get.
  const long long before = r.Coins;
  r.Coins = AddCapped(r.Coins, coins);
  const int added = static_cast<int>(r.Coins - before);
  Changed(added);
  return added;
}

bool CoinBalance::Spend(int price) {
  SaveData& r = CurrentRecord();
  // A negative price would pass the balance test and then raise the balance.
  if (price < 0 || r.Coins < price) return false;
  r.Coins -= price;
  Changed(-price);
  return true;
}

void CoinBalance::Listen(eng::Component& owner, std::function<void(const CoinChange&)> listener) {
  Listeners().push_back({eng::Ref<eng::Component>(&owner), std::move(listener)});
}

}  // namespace game
