// Internal: the set of touching collider pairs of the last step and the events between two
// steps. Pairs are keyed by the two colliders' object ids; each step's set is sorted and
// merged with the previous one: new pairs enter, kept pairs stay, vanished pairs exit.
// Storage is reused from step to step, so a running world allocates nothing here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace eng::detail {

inline uint64_t KeyOf(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
inline ObjectId IdOf(uint64_t key) {
  return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu)};
}

enum class PairEvent : uint8_t { Exit, Enter, Stay };

/// `Contact` is a small record with a `Flip()` that turns its normal around.
template <typename Contact>
class PairTracker {
 public:
  struct Pair {
    uint64_t a = 0, b = 0;  // a < b
    bool trigger = false;
    bool dead = false;  // ended early (a collider went away); its exit has run
    // Whether each side has been told of the entry: an exit goes only to a side that was.
    bool heardA = false, heardB = false;
    uint32_t first = 0, count = 0;  // its contacts in contacts()
  };
  struct Event {
    PairEvent kind;
    uint32_t pair;  // index into exits() for Exit, else into pairs()
  };

  void BeginStep() {
    raw_.clear();
    rawContacts_.clear();
  }

  /// One touching point of colliders `a` and `b` (any order); `c`'s normal points towards `a`.
  /// Trigger pairs carry no contact points (`withContact` false). Points of one pair given
  /// one after the other (as a contact manifold lists them) are kept together.
  void Add(uint64_t a, uint64_t b, bool trigger, Contact c, bool withContact) {
    if (a > b) {
      std::swap(a, b);
      c.Flip();
    }
    if (!raw_.empty()) {
      Raw& last = raw_.back();
      if (last.a == a && last.b == b && last.first + last.count == rawContacts_.size()) {
        if (withContact) {
          rawContacts_.push_back(c);
          ++last.count;
        }
        return;
      }
    }
    raw_.push_back({a, b, static_cast<uint32_t>(rawContacts_.size()), withContact ? 1u : 0u, trigger});
    if (withContact) rawContacts_.push_back(c);
  }

  /// Builds this step's set and the events against the last one.
  void EndStep() {
    std::sort(raw_.begin(), raw_.end(), [](const Raw& x, const Raw& y) {
      return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
    fresh_.clear();
    freshContacts_.clear();
    for (size_t i = 0; i < raw_.size();) {
      Pair p;
      p.a = raw_[i].a;
      p.b = raw_[i].b;
      p.trigger = raw_[i].trigger;
      p.first = static_cast<uint32_t>(freshContacts_.size());
      for (; i < raw_.size() && raw_[i].a == p.a && raw_[i].b == p.b; ++i)
        freshContacts_.insert(freshContacts_.end(), rawContacts_.begin() + raw_[i].first,
                              rawContacts_.begin() + raw_[i].first + raw_[i].count);
      p.count = static_cast<uint32_t>(freshContacts_.size()) - p.first;
      fresh_.push_back(p);
    }

    exits_.clear();
    enters_.clear();
    stays_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < fresh_.size()) {
      bool takeOld, takeNew;
      if (i == pairs_.size()) { takeOld = false; takeNew = true; }
      else if (j == fresh_.size()) { takeOld = true; takeNew = false; }
      else {
        const Pair& o = pairs_[i];
        const Pair& n = fresh_[j];
        bool less = o.a != n.a ? o.a < n.a : o.b < n.b;
        bool equal = o.a == n.a && o.b == n.b;
        takeOld = less || equal;
        takeNew = !less;
      }
      if (takeOld && takeNew) {
        const Pair& o = pairs_[i];
        const Pair& n = fresh_[j];
        if (o.dead) {
          enters_.push_back(static_cast<uint32_t>(j));
        } else if (o.trigger != n.trigger) {
          exits_.push_back(o);
          enters_.push_back(static_cast<uint32_t>(j));
        } else {
          fresh_[j].heardA = o.heardA;
          fresh_[j].heardB = o.heardB;
          stays_.push_back(static_cast<uint32_t>(j));
        }
        ++i, ++j;
      } else if (takeOld) {
        if (!pairs_[i].dead) exits_.push_back(pairs_[i]);
        ++i;
      } else {
        enters_.push_back(static_cast<uint32_t>(j));
        ++j;
      }
    }
    pairs_.swap(fresh_);
    contacts_.swap(freshContacts_);

    // Exits first (a body moving from one zone into the next leaves before it enters).
    events_.clear();
    for (uint32_t k = 0; k < exits_.size(); ++k) events_.push_back({PairEvent::Exit, k});
    for (uint32_t k : enters_) events_.push_back({PairEvent::Enter, k});
    for (uint32_t k : stays_) events_.push_back({PairEvent::Stay, k});
  }

  const std::vector<Event>& events() const { return events_; }
  const std::vector<Pair>& pairs() const { return pairs_; }
  const std::vector<Pair>& exits() const { return exits_; }
  const std::vector<Contact>& contacts() const { return contacts_; }
  const Pair& PairOf(const Event& e) const { return e.kind == PairEvent::Exit ? exits_[e.pair] : pairs_[e.pair]; }
  bool Dead(const Event& e) const { return e.kind != PairEvent::Exit && pairs_[e.pair].dead; }
  /// Side a (`second` false) or b of an entering pair has been told.
  void MarkHeard(const Event& e, bool second) {
    if (e.kind == PairEvent::Exit) return;
    (second ? pairs_[e.pair].heardB : pairs_[e.pair].heardA) = true;
  }

  /// Ends every live pair of `key` now: marks it dead and calls `onExit(pair)`. `onExit`
  /// may end further pairs (handlers disabling other colliders); the list never grows here.
  template <typename F>
  void Kill(uint64_t key, F&& onExit) {
    for (size_t i = 0; i < pairs_.size(); ++i) {
      if (pairs_[i].dead || (pairs_[i].a != key && pairs_[i].b != key)) continue;
      pairs_[i].dead = true;
      Pair copy = pairs_[i];
      copy.count = 0;
      onExit(copy);
    }
  }

  /// Live pairs that involve `key` (for tests and debugging).
  int CountPairsOf(uint64_t key) const {
    int n = 0;
    for (const Pair& p : pairs_)
      if (!p.dead && (p.a == key || p.b == key)) ++n;
    return n;
  }

  void Clear() {
    raw_.clear();
    rawContacts_.clear();
    pairs_.clear();
    fresh_.clear();
    contacts_.clear();
    freshContacts_.clear();
    exits_.clear();
    events_.clear();
  }

 private:
  struct Raw {
    uint64_t a, b;
    uint32_t first, count;  // its points in rawContacts_
    bool trigger;
  };
  std::vector<Raw> raw_;
  std::vector<Contact> rawContacts_;
  std::vector<Pair> pairs_, fresh_;
  std::vector<Contact> contacts_, freshContacts_;
  std::vector<Pair> exits_;
  std::vector<uint32_t> enters_, stays_;
  std::vector<Event> events_;
};

}  // namespace eng::detail
