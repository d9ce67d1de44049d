// Internal: hands the pair events of a PairTracker to the components on both sides, the same
// way for the 3D and the 2D world. What differs between the two comes from `Side`:
//   Collider, Collision, Stored       the collider, callback record and stored contact types
//   BodyOf(collider)                  the body the collider moves with, or null
//   VelocityOf(collider)              that body's velocity before the step (zero without one)
//   kTrigger, kContact                which virtuals of Component take the trigger and
//                                     collision callbacks
//   Complete(col)                     fills what only that side's Collision has
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/Receivers.h"

namespace eng::detail {

/// The Component virtuals for one kind of callback; `Arg` is the collider or collision.
template <typename Arg>
struct PairCallbacks {
  void (Component::*enter)(Arg);
  void (Component::*stay)(Arg);
  void (Component::*exit)(Arg);

  void Call(Component& c, PairEvent kind, Arg arg) const {
    switch (kind) {
      case PairEvent::Enter: (c.*enter)(arg); break;
      case PairEvent::Stay: (c.*stay)(arg); break;
      case PairEvent::Exit: (c.*exit)(arg); break;
    }
  }
};

/// Delivers after the step, never from inside the physics library, so handlers may create,
/// destroy, enable or disable anything.
template <typename Side>
class PairDispatcher {
 public:
  using Tracker = PairTracker<typename Side::Stored>;
  using Pair = typename Tracker::Pair;
  using Event = typename Tracker::Event;
  using ColliderT = typename Side::Collider;

  explicit PairDispatcher(Tracker& tracker) : tracker_(tracker) {}

  /// The events of the last step, in the tracker's order.
  void DispatchAll() {
    const auto& events = tracker_.events();
    for (size_t e = 0; e < events.size(); ++e) {
      const Event& ev = events[e];
      if (tracker_.Dead(ev)) continue;
      DeliverPair(ev.kind, tracker_.PairOf(ev), &ev);
    }
  }

  /// Both sides of one pair; `ev` is null for a pair ended outside the step (a collider
  /// went away).
  void DeliverPair(PairEvent kind, const Pair& p, const Event* ev) {
    // Side a first, then side b. An exit reaches only a side that heard the entry (a handler
    // may end a pair between the two sides' entries). Each side looks the colliders up anew,
    // after the other side's handlers have run.
    for (bool second : {false, true}) {
      if (kind == PairEvent::Exit && !(second ? p.heardB : p.heardA)) continue;
      ColliderT* a = Resolve(p.a);
      ColliderT* b = Resolve(p.b);
      if (!a || !b) return;
      if (ev) tracker_.MarkHeard(*ev, second);
      Deliver(kind, p, second ? *b : *a, second ? *a : *b, second);
      if (ev && tracker_.Dead(*ev)) return;  // a handler ended the pair; its exits have run
    }
  }

 private:
  static ColliderT* Resolve(uint64_t key) { return static_cast<ColliderT*>(ObjectTable::Resolve(IdOf(key))); }

  /// One side: the components of `self`'s object, then those of its body's object when the
  /// body sits on another object (a parent).
  void Deliver(PairEvent kind, const Pair& p, ColliderT& self, ColliderT& other, bool flip) {
    GameObject& go = self.gameObject();
    auto* selfBody = Side::BodyOf(self);
    GameObject* bodyObject = selfBody && &selfBody->gameObject() != &go ? &selfBody->gameObject() : nullptr;
    auto toReceivers = [&](auto&& call) {
      ForEachReceiver(go, scratch_, call);
      if (bodyObject) ForEachReceiver(*bodyObject, scratch_, call);
    };
    if (p.trigger) {
      toReceivers([kind, &other](Component& c) { Side::kTrigger.Call(c, kind, other); });
      return;
    }
    // Lives on the stack and points into the tracker's contacts: nothing is allocated.
    typename Side::Collision col;
    col.self_ = &self;
    col.other_ = &other;
    col.otherBody_ = Side::BodyOf(other);
    col.relativeVelocity_ = Side::VelocityOf(other) - Side::VelocityOf(self);
    col.flip_ = flip;
    if (kind != PairEvent::Exit && p.count > 0) {
      col.contacts_ = tracker_.contacts().data() + p.first;
      col.count_ = static_cast<int>(p.count);
    }
    Side::Complete(col);
    toReceivers([kind, &col](Component& c) { Side::kContact.Call(c, kind, col); });
  }

  Tracker& tracker_;
  std::vector<ObjectId> scratch_;  // receiver ids, shared by nested deliveries
};

}  // namespace eng::detail
